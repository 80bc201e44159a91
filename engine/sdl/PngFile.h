#pragma once
// These functions write pictures as PNG files without ever leaving half a picture behind.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::sdl {

// RGBA pixels, rows top first, straight alpha. Encoded in memory, written to `path` + ".tmp"
// with every write, the sync and the close checked, then renamed over `path` (see
// replaceFileAtomically). False (and one warning) when it cannot be written, a full disk
// included; `path` is then untouched and no temporary file is left.
bool writePngAtomically(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace eng::sdl
