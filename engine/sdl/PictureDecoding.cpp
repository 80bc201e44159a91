#include "engine/sdl/PictureDecoding.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/platform/PngHeader.h"
#include "engine/platform/RegularFile.h"

namespace eng::sdl {

namespace {

// What one look at a decoded picture's pixels tells.
struct Survey {
    // The part worth a texture: the box around every pixel that is not fully transparent,
    // grown by one fully transparent pixel on each side where the picture has one, so that
    // filtering at the box's edges reads exactly the texels it would read in the whole picture.
    // Empty (keep the whole picture) when that saves little, or where alpha cannot be read here.
    PixelBox visible;
    // Every pixel fully opaque. A trimmed picture never is: its box keeps a transparent ring
    // on the side it was trimmed from.
    bool opaque = false;
    // Every pixel the same, and not fully transparent (read where alpha is).
    bool uniform = false;
};

Survey survey(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    // A surface without pixels has nothing to look at (decodePicture refuses it; this stays
    // safe all the same).
    if (surface->w <= 0 || surface->h <= 0 || !surface->pixels) return {};
    if (SDL_HasColorKey(surface)) return {};
    if (f->palette) {
        for (int i = 0; i < f->palette->ncolors; ++i)
            if (f->palette->colors[i].a != 255) return {};
        return {{}, true};
    }
    if (f->Amask == 0) return {{}, true};
    if (f->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return {};
    int left = surface->w, right = -1, top = surface->h, bottom = -1;
    bool opaque = true, uniform = true;
    const Uint32 first = *static_cast<const Uint32*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if (row[x] != first) uniform = false;
            const Uint32 alpha = row[x] & f->Amask;
            if (alpha != f->Amask) opaque = false;
            if (alpha == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    uniform = uniform && right >= 0; // one transparent pixel stands for a picture with nothing to see
    if (opaque || uniform) return {{}, opaque, uniform};
    if (right < 0) { // nothing to see at all: one transparent pixel stands for it
        left = right = top = bottom = 0;
    } else {
        left = std::max(0, left - 1);
        top = std::max(0, top - 1);
        right = std::min(surface->w - 1, right + 1);
        bottom = std::min(surface->h - 1, bottom + 1);
    }
    const PixelBox box{left, top, right - left + 1, bottom - top + 1};
    // A tenth saved is worth a second kind of texture; less is not.
    if (long(box.width) * box.height * 10 > long(surface->w) * surface->h * 9) return {};
    return {box, false};
}

// Pictures without an alpha channel or a transparent colour (3 bytes a pixel, palettes, grey)
// become 4-byte ARGB, which renderers take as it is: the conversion is done here, where it may
// be off the main thread, not in the upload. ARGB, not XRGB: SDL leaves XRGB's fourth byte 0,
// and OpenGL drawing without shaders reads that byte as alpha. A palette's own alphas are kept.
SDL_Surface* widened(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (f->Amask != 0 || SDL_HasColorKey(surface)) return surface;
    SDL_Surface* wide = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!wide) return surface; // left to the upload to convert
    SDL_FreeSurface(surface);
    return wide;
}

// A picture of one colour draws the same from a few of its texels stretched over it, at any
// size, turn or filtering: so one whole screen of a translucent backdrop costs 64 bytes, not 3 MB.
SDL_Surface* fewTexels(SDL_Surface* uniform) {
    constexpr int kSide = 4;
    if (uniform->w * uniform->h <= kSide * kSide) return uniform;
    SDL_Surface* few = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, uniform->format->format);
    if (!few) return uniform;
    SDL_FillRect(few, nullptr, *static_cast<const Uint32*>(uniform->pixels));
    SDL_FreeSurface(uniform);
    return few;
}

} // namespace

DecodedPicture::DecodedPicture(DecodedPicture&& other) noexcept { *this = std::move(other); }

DecodedPicture& DecodedPicture::operator=(DecodedPicture&& other) noexcept {
    if (this != &other) {
        if (surface) SDL_FreeSurface(surface);
        surface = std::exchange(other.surface, nullptr);
        width = other.width;
        height = other.height;
        opaque = other.opaque;
        part = other.part;
        error = std::move(other.error);
    }
    return *this;
}

DecodedPicture::~DecodedPicture() {
    if (surface) SDL_FreeSurface(surface);
}

namespace {

// The decoder's work on one file's bytes, shared by the thread that decodes and the one that
// waits for it: a decoder given up on finishes (or not) on its own.
struct Decoding {
    std::string bytes;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false, abandoned = false;
    SDL_Surface* surface = nullptr;
    std::string error;
};

void runDecoder(Decoding& job) {
    SDL_RWops* rw = SDL_RWFromConstMem(job.bytes.data(), int(job.bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    const std::string error = surface ? std::string() : std::string(IMG_GetError());
    std::lock_guard<std::mutex> lock(job.mutex);
    if (job.abandoned && surface) SDL_FreeSurface(surface);
    if (!job.abandoned) {
        job.surface = surface;
        job.error = error;
    }
    job.finished = true;
    job.done.notify_all();
}

// The decoder on bytes that passed the header check, given `limit` to finish: a decoder that
// loops on a file made to hurt it is left to itself, and the game goes on without the picture.
SDL_Surface* decodeWithin(std::string bytes, std::chrono::seconds limit, std::string& error) {
    auto job = std::make_shared<Decoding>();
    job->bytes = std::move(bytes);
#if FW_THREADS
    std::thread([job] {
        runDecoder(*job);
        SDL_TLSCleanup(); // the error text a broken picture left in this thread
    }).detach();
    std::unique_lock<std::mutex> lock(job->mutex);
    if (!job->done.wait_for(lock, limit, [&] { return job->finished; })) {
        job->abandoned = true;
        error = "the decoder did not finish within " + std::to_string(limit.count()) + " s; given up";
        return nullptr;
    }
#else
    (void)limit;
    runDecoder(*job);
#endif
    error = job->error;
    return job->surface;
}

} // namespace

DecodedPicture decodePicture(const std::string& path, bool trims) {
    DecodedPicture picture;
    // Only a regular file, read without waiting, and only what the header check lets through
    // goes to the decoder: the decoder trusts a file's sizes and allocates what they say.
    std::string bytes;
    bool cut = false;
    if (!readRegularFile(path, kLargestPictureFile, bytes, cut, picture.error)) return picture;
    int width = 0, height = 0;
    if (cut) {
        picture.error = "larger than " + std::to_string(kLargestPictureFile) + " bytes";
        return picture;
    }
    if (!pictureFits(bytes, width, height, picture.error)) return picture;
    SDL_Surface* surface = decodeWithin(std::move(bytes), kDecodingLimit, picture.error);
    if (!surface) return picture;
    if (surface->w != width || surface->h != height || !surface->pixels) {
        picture.error = "decoded to " + std::to_string(surface->w) + " x " + std::to_string(surface->h) +
                        " pixels, not the " + std::to_string(width) + " x " + std::to_string(height) + " it declares";
        SDL_FreeSurface(surface);
        return picture;
    }
    picture.surface = widened(surface);
    picture.width = picture.surface->w;
    picture.height = picture.surface->h;
    // Only the part with something to see is kept; the texture is that part of the picture.
    const Survey seen = survey(picture.surface);
    picture.opaque = seen.opaque;
    if (trims) picture.part = seen.visible;
    if (trims && seen.uniform) picture.surface = fewTexels(picture.surface);
    return picture;
}

} // namespace eng::sdl
