#include "desktop/ExitDialog.h"

#include <SDL.h>

#include "desktop/Translation.h"
#include "engine/core/Log.h"

namespace desktop {

bool askToLeaveGame()
{
    enum { Stay = 0, Leave = 1 };
    // Staying is the default of every key: a child who pressed Escape and Enter over and over
    // to get here stays in the game. Leaving takes a click on "Leave".
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, Stay, translated("Keep playing")},
        {0, Leave, translated("Leave")},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GetKeyboardFocus(); // the game window, when it has the focus
    box.title = "Frandelwickery";
    box.message = translated("Do you want to leave the game?");
    eng::log("desktop: the exit dialog asks \"%s\"", box.message);
    box.numbuttons = SDL_arraysize(buttons);
    box.buttons = buttons;
    int chosen = Stay;
    const SessionCharacters characters;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
    return chosen == Leave;
}

} // namespace desktop
