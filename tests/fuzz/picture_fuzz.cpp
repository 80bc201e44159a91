// Random bytes as a picture file, through the whole path a picture takes: only what the header
// check lets through reaches the real decoder, which then ends in time, within memory, and
// makes a picture of exactly the size the header declared, or none.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/PngHeader.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(bytes), size);
    int width = 0, height = 0;
    std::string why;
    if (!eng::pictureFits(file, width, height, why)) {
        fuzz::check(!why.empty(), "a refused picture says why");
        return 0;
    }
    fuzz::check(width > 0 && height > 0 && width <= eng::kLargestPictureSide && height <= eng::kLargestPictureSide,
                "a picture that fits has a size within the bounds");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, int(size));
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (surface) {
        fuzz::check(surface->w == width && surface->h == height && surface->pixels, "the decoder keeps to the header");
        SDL_FreeSurface(surface);
    }
    SDL_TLSCleanup();
    return 0;
}
