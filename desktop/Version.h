#pragma once
// This is the game's version, as --version prints it and the package carries it.

namespace desktop {

const char* version();

} // namespace desktop
