// The floor under the game's start-up: what plain SDL needs to show a first frame of one
// full-window picture headless, as the game's first frame does (SDL's offscreen video driver,
// an accelerated renderer when there is one, the picture decoded and drawn, one pixel read
// back). scripts/figures.sh times whole runs of this program beside whole runs of the game
// and takes their peak memory.
//
//     bare_sdl_start PICTURE.png
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_sdl_start PICTURE.png\n");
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
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
