// The smallest SDL page: a window, a renderer, a cleared frame each animation frame. Built with
// the same libraries and flags as the game, it is what the game's time to its first frame is
// measured against.
#include <SDL2/SDL.h>
#include <emscripten.h>

namespace {
SDL_Renderer* renderer = nullptr;
bool shown = false;

void frame()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 40, 120, 200, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (!shown) {
        shown = true;
        EM_ASM(if (Module.fwFirstFrame) Module.fwFirstFrame(););
    }
}
} // namespace

int main()
{
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("minimal", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
