// A build without FFmpeg (the browser's): nothing is decoded by it.
#include "engine/sdl/FfmpegDecoder.h"

namespace eng::sdl {

std::string ffmpegModulePath() { return ""; }

bool decodeAudioFile(const std::string&, int, int, std::vector<int16_t>& samples, std::string& error) {
    samples.clear();
    error = "this build decodes no AAC";
    return false;
}

} // namespace eng::sdl
