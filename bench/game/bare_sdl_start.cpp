// The floor under the game's start-up: what plain SDL needs to show a first frame of one
// full-window picture headless, as the game's first frame does (SDL's offscreen video driver,
// an accelerated renderer when there is one, the picture decoded and drawn, one pixel read
// back). scripts/figures.sh times whole runs of this program beside whole runs of the game
// and takes their peak memory.
//
// With --screenshot it reads the whole frame back and writes it as a PNG, as the game's
// --screenshot does, so that both first frames can be timed by their PNG's time. With
// --until-quit it goes on drawing the picture every 1/60 s until its window is closed (SDL's
// quit event: SIGTERM or SIGINT do it too), then leaves as before: the floor under the game's
// exit.
//
//     bare_sdl_start PICTURE.png [--screenshot FILE.png] [--until-quit]
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool untilQuit = false;
    const char* screenshot = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--until-quit")) {
            untilQuit = true;
        } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            argc = 0;
        }
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_sdl_start PICTURE.png [--screenshot FILE.png] [--until-quit]\n");
        return 2;
    }
    // SDL's OpenGL renderer without its shaders, as the game sets it up.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("first frame", 0, 0, 1024, 768, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return 1;
    SDL_Surface* surface = IMG_Load(argv[1]);
    if (!surface) return 1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_Rect one{512, 384, 1, 1};
    unsigned char pixel[4];
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
    if (screenshot) {
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGBA32);
        if (!frame || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame->pixels, frame->pitch) != 0 ||
            IMG_SavePNG(frame, screenshot) != 0)
            return 1;
        SDL_FreeSurface(frame);
    }
    for (bool quit = !untilQuit; !quit;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
