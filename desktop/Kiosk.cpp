#include "desktop/Kiosk.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace desktop {
namespace {

int parentsKeys(void* leaving, SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN && event->key.keysym.scancode == SDL_SCANCODE_Q &&
        (event->key.keysym.mod & KMOD_CTRL) && (event->key.keysym.mod & KMOD_ALT)) {
        eng::log("desktop: the parent's Ctrl+Alt+Q ends the game");
        *static_cast<bool*>(leaving) = true;
    } else if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_CLOSE) {
        eng::log("desktop: kiosk: the window stays open (Ctrl+Alt+Q ends the game)");
    }
    return 1;
}

} // namespace

KioskKeys::KioskKeys(bool& leaving) : leaving_(leaving)
{
    // Without this SDL turns the last window's close into a request to quit; a signal is
    // still one.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_AddEventWatch(parentsKeys, &leaving_);
}

KioskKeys::~KioskKeys() { SDL_DelEventWatch(parentsKeys, &leaving_); }

} // namespace desktop
