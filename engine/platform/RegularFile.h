#pragma once
// These functions read a file the game did not write (an asset, the settings) without being hurt by
// what stands at its name: only a regular file is read, opened without waiting, so a pipe or a
// device there never hangs the game, and never more than a bound.
#include <cstddef>
#include <string>

namespace eng {

// Reads `path` whole, up to `limit` bytes. False with `why` set ("not a regular file", "No
// such file or directory") when there is nothing to read; `cut` tells that only the first
// `limit` bytes came.
bool readRegularFile(const std::string& path, size_t limit, std::string& bytes, bool& cut, std::string& why);

} // namespace eng
