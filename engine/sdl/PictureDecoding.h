#pragma once
// A picture file is decoded here into pixels that can become a texture as they are, on the spot or
// on a worker thread (PictureDecoder): SdlRenderer only uploads them.
#include <SDL2/SDL.h>

#include <chrono>
#include <string>

#include "engine/platform/Platform.h"

namespace eng::sdl {

struct DecodedPicture {
    // The whole picture; 3-byte colours are widened to 4. Trimmed, a picture of one colour is a
    // few pixels of it, which draw the same stretched over the whole. Null when the file is no
    // picture.
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0; // of the picture
    // Every pixel fully opaque: drawn without translucency it needs no blending.
    bool opaque = false;
    // The part worth a texture (see survey in PictureDecoding.cpp); empty: all of it.
    PixelBox part;
    std::string error; // why there is no surface

    DecodedPicture() = default;
    DecodedPicture(DecodedPicture&& other) noexcept;
    DecodedPicture& operator=(DecodedPicture&& other) noexcept;
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;
    ~DecodedPicture();
};

// How long the decoder may take over one picture (a few milliseconds each, normally).
constexpr std::chrono::seconds kDecodingLimit{10};

// Decodes a regular file that passes the header check (pictureFits in PngHeader.h), on a
// thread of its own that is given up on after kDecodingLimit; a surface other than the size
// the file declares is refused. `trims`: find the part of the picture with something to see,
// and keep a few pixels of a picture of one colour.
DecodedPicture decodePicture(const std::string& path, bool trims);

} // namespace eng::sdl
