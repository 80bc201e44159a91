// Loads the FFmpeg decoding module for one decode and lets it go again.
#include <dlfcn.h>

#include "engine/sdl/FfmpegDecoder.h"
#include "engine/services/FileSystem.h"

namespace eng::sdl {

namespace {
using DecodeFn = bool (*)(const char*, int, int, std::vector<int16_t>*, std::string*);

// dlerror may return null, which must not be used to build a string, so the fallback stands in.
std::string lastDlError(const char* fallback) {
    const char* why = dlerror();
    return why ? why : fallback;
}
} // namespace

std::string ffmpegModulePath() { return FileSystem::programFilesDir(FileSystem::kInstalledLibraries) + "libengine_ffmpeg.so"; }

bool decodeAudioFile(const std::string& path, int rate, int channels, std::vector<int16_t>& samples,
                     std::string& error) {
    samples.clear();
    const std::string module = ffmpegModulePath();
    // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a decode;
    // RTLD_LOCAL keeps the module's symbols from resolving those of libraries loaded later.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = "cannot load the FFmpeg module: " + lastDlError(module.c_str());
        return false;
    }
    bool ok = false;
    if (auto decode = reinterpret_cast<DecodeFn>(dlsym(handle, "fwDecodeAudioFile"))) {
        ok = decode(path.c_str(), rate, channels, &samples, &error);
    } else {
        error = "the FFmpeg module has no decoder: " + lastDlError(module.c_str());
    }
    // Reached whether or not the entry point was found. The decode function's address must not be
    // used after this.
    dlclose(handle);
    return ok;
}

} // namespace eng::sdl
