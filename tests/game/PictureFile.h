#pragma once
// A PNG file read back as RGBA pixels, for tests that look at what the SDL backend drew or
// saved.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace gametest {

// Rows top first.
struct PictureFile {
    int width = 0, height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;

    explicit PictureFile(const std::string& path)
    {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return;
        hasAlpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format);
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        width = surface->w;
        height = surface->h;
        rgba.resize(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[size_t(y) * width * 4], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                        size_t(width) * 4);
        SDL_FreeSurface(surface);
    }
    eng::Color4B at(int x, int row) const
    {
        const uint8_t* p = &rgba[(size_t(row) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // A point in design units of a 1024 x 768 picture (origin bottom left): design y is the
    // bottom of the pixel row height - 1 - y.
    eng::Color4B atDesign(int x, int y) const { return at(x, height - 1 - y); }
};

inline int brightness(eng::Color4B c) { return (c.r * 299 + c.g * 587 + c.b * 114) / 1000; }

inline ::testing::AssertionResult sameColour(eng::Color4B a, eng::Color4B b, int tolerance = 6)
{
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
        std::abs(a.a - b.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << "," << int(a.a)
                                         << ") vs (" << int(b.r) << "," << int(b.g) << "," << int(b.b) << ","
                                         << int(b.a) << ")";
}

} // namespace gametest
