#pragma once
// This decoder decodes whole audio files with FFmpeg, for formats SDL_mixer cannot read (AAC in
// .m4a).
//
// FFmpeg and the hundred libraries it brings cost about 70 ms to load and over 20 MB of memory,
// and the game needs it for one sound. So it lives in a module of its own beside the program
// ("libengine_ffmpeg.so"), loaded for each decode and let go of afterwards.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::sdl {

// The longest sound decoded whole: every effect of the game lasts a few seconds, and an hour
// decoded would take hundreds of megabytes.
constexpr int kLongestDecodedSound = 60; // seconds

// Decodes the first audio stream of `path` into interleaved signed 16-bit samples at `rate` Hz
// with `channels` channels. False, with `error` saying why, when it cannot (the module missing
// included), or when the sound lasts longer than kLongestDecodedSound: refused by the length
// its file declares before anything is decoded, or once that many samples came.
bool decodeAudioFile(const std::string& path, int rate, int channels, std::vector<int16_t>& samples,
                     std::string& error);

// Where the module is looked for: beside the program.
std::string ffmpegModulePath();

} // namespace eng::sdl
