#pragma once
// These functions read what a PNG file says about itself without decoding its pixels, and tell
// whether the game decodes it.
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace eng {

// The size a PNG file declares in its header chunk. False unless the file starts as a PNG and
// its chunks run whole, one after another, to the closing one: a file cut short is no picture.
// Reads the chunk headers only, so it costs next to nothing beside a decode. Only a regular
// file is read, opened without waiting (a pipe at the name is no picture).
bool pngSize(const std::string& path, int& width, int& height);
// The same of a stream opened in binary mode, and of the file's bytes.
bool pngSize(std::istream& in, int& width, int& height);
bool pngSize(std::string_view bytes, int& width, int& height);

// What the game decodes at most: the largest of its pictures is a 1024 x 768 screen (2048 x
// 1536 at twice the pixels), so a side of more than 4096 pixels, or pixels of more than 64 MB
// decoded, is a damaged or hostile file.
constexpr int kLargestPictureSide = 4096;
constexpr size_t kLargestDecodedPicture = size_t(64) << 20;
// The largest picture file read (a whole screen of noise compresses to a few megabytes).
constexpr size_t kLargestPictureFile = size_t(32) << 20;

// Whether the picture file's bytes may go to the decoder: a whole PNG file (see pngSize) of a
// size within the bounds above. `width`, `height` are what it declares; `why` says what is
// wrong when not ("no whole PNG file", "16384 x 16384 pixels is larger than 4096 x 4096").
bool pictureFits(std::string_view bytes, int& width, int& height, std::string& why);

} // namespace eng
