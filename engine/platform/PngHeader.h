#pragma once
// What a PNG file says about itself without decoding its pixels.
#include <istream>
#include <string>

namespace eng {

// The size a PNG file declares in its header chunk. False unless the file starts as a PNG and
// its chunks run whole, one after another, to the closing one: a file cut short is no picture.
// Reads the chunk headers only, so it costs next to nothing beside a decode.
bool pngSize(const std::string& path, int& width, int& height);
// The same of a stream opened in binary mode.
bool pngSize(std::istream& in, int& width, int& height);

} // namespace eng
