/*
 * Shows a modal SDL message box and blocks until it is answered; Escape stays and Return leaves.
 */
#include "desktop/ExitDialog.h"

#include <SDL.h>

namespace desktop {

bool askToLeaveGame()
{
    enum { Stay = 0, Leave = 1 };
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, Stay, "Keep playing"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Leave, "Leave"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GetKeyboardFocus(); // the game window, when it has the focus
    box.title = "Frandelwickery";
    box.message = "Do you want to leave the game?";
    box.numbuttons = SDL_arraysize(buttons);
    box.buttons = buttons;
    int chosen = Stay;
    // A box that cannot be shown counts as staying, so a failure never ends the game.
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
    return chosen == Leave;
}

} // namespace desktop
