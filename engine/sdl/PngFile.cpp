#include "engine/sdl/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "engine/services/Log.h"

namespace eng::sdl {

namespace {

bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool writePngAtomically(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        logWarning("cannot write %s: %dx%d picture with %zu bytes", path.c_str(), width, height, rgba.size());
        return false;
    }
    // The surface only borrows the pixels; IMG_SavePNG does not change them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logWarning("cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    const std::string temporary = path + ".tmp";
    bool ok = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        logWarning("cannot write %s: %s", temporary.c_str(), IMG_GetError());
        std::remove(temporary.c_str());
        return false;
    }
    if (!syncFile(temporary) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        logWarning("cannot move %s into place", temporary.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace eng::sdl
