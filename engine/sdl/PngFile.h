#pragma once
// Writing pictures as PNG files without ever leaving half a picture behind.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::sdl {

// RGBA pixels, rows top first, straight alpha. Written to `path` + ".tmp", synced, then renamed
// over `path`. False (and a warning) when it cannot be written; `path` is then untouched.
bool writePngAtomically(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace eng::sdl
