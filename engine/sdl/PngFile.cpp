#include "engine/sdl/PngFile.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace eng::sdl {

namespace {

// An SDL stream that appends everything written to it to a string: the picture is encoded in
// memory first, so that no failed write of the encoder can go unnoticed.
std::string* bytesOf(SDL_RWops* rw) { return static_cast<std::string*>(rw->hidden.unknown.data1); }

Sint64 sizeOf(SDL_RWops* rw) { return static_cast<Sint64>(bytesOf(rw)->size()); }

Sint64 seekIn(SDL_RWops* rw, Sint64 offset, int whence)
{
    // Only where the stream stands can be asked; it always stands at its end.
    if (offset != 0 || (whence != RW_SEEK_CUR && whence != RW_SEEK_END)) return SDL_SetError("cannot seek here");
    return sizeOf(rw);
}

size_t readFrom(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t appendTo(SDL_RWops* rw, const void* data, size_t size, size_t count)
{
    bytesOf(rw)->append(static_cast<const char*>(data), size * count);
    return count;
}

int closeStream(SDL_RWops* rw)
{
    SDL_FreeRW(rw);
    return 0;
}

bool encodePng(SDL_Surface* surface, std::string& bytes)
{
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    rw->size = sizeOf;
    rw->seek = seekIn;
    rw->read = readFrom;
    rw->write = appendTo;
    rw->close = closeStream;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    return IMG_SavePNG_RW(surface, rw, 1) == 0 && !bytes.empty();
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
    std::string bytes;
    const bool encoded = encodePng(surface, bytes);
    SDL_FreeSurface(surface);
    if (!encoded) {
        logWarning("cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    std::string error;
    if (!replaceFileAtomically(path, bytes, error)) {
        logWarning("%s; the picture is not saved", error.c_str());
        return false;
    }
    return true;
}

} // namespace eng::sdl
