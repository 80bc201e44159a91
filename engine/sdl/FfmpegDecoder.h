#pragma once
// Whole-file audio decoding with FFmpeg, for formats SDL_mixer cannot read (AAC in .m4a).
#include <cstdint>
#include <string>
#include <vector>

namespace eng::sdl {

// Decodes the first audio stream of `path` into interleaved signed 16-bit samples at `rate` Hz
// with `channels` channels. False, with `error` saying why, when it cannot.
bool decodeAudioFile(const std::string& path, int rate, int channels, std::vector<int16_t>& samples,
                     std::string& error);

} // namespace eng::sdl
