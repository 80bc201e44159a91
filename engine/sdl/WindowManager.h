#pragma once
// This function tells whether a window manager looks after a window: without one (a bare X server,
// a kiosk) the desktop's fullscreen mode is a request nobody carries out, and SDL would take it as
// done.
#include <SDL2/SDL.h>

namespace eng::sdl {

// True on X11 when a window manager runs (it names itself on the root window); true as well
// under every other video driver, whose compositors do the job themselves.
bool windowManagerRuns(SDL_Window* window);

} // namespace eng::sdl
