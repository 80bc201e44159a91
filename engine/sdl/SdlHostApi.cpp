/*
 * Lets a host work the SDL platform through the engine's Platform interface alone. A call that
 * needs the backend finds it by dynamic_cast, so a platform of another kind gives false, an empty
 * name or no action. The sound calls share audioOf, which is also null when the platform was
 * opened with audio off.
 */
#include "engine/sdl/SdlHostApi.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sdl/SdlBackend.h"

namespace eng::sdl {

std::unique_ptr<eng::Platform> createPlatform(const PlatformOptions& options, bool* noDisplay) {
    return SdlBackend::create(options, noDisplay);
}

Size largest4by3(Size area) {
    // The scarcer side decides: 1920 x 1040 gives min(480, 346) = 346, so 1384 x 1038. The floor
    // of 1 keeps a tiny or negative area at 4 x 3.
    const int k = std::max(1, std::min(int(area.width) / 4, int(area.height) / 3));
    return Size(float(4 * k), float(3 * k));
}

bool saveScreenshot(eng::Platform& platform, const std::string& pngPath) {
    auto* backend = dynamic_cast<SdlBackend*>(&platform);
    if (!backend) return false;
    SdlRenderer& renderer = backend->sdlRenderer();
    const TextureHandle previous = renderer.currentTarget();
    // The size and the pixels must come from the same target, so the screen (0) is made current
    // first; the caller's target is put back even when reading or writing fails.
    if (previous != 0) renderer.setTarget(0);
    const Size size = renderer.targetSize();
    std::vector<uint8_t> rgba;
    bool ok = renderer.readPixels(0, 0, int(size.width), int(size.height), rgba) &&
              renderer.writePng(pngPath, int(size.width), int(size.height), rgba);
    if (previous != 0) renderer.setTarget(previous);
    return ok;
}

namespace {
SdlAudio* audioOf(eng::Platform& platform) {
    auto* backend = dynamic_cast<SdlBackend*>(&platform);
    return backend ? backend->sdlAudio() : nullptr;
}
} // namespace

void decodeSoundsAhead(eng::Platform& platform, const std::string& folder) {
    if (SdlAudio* audio = audioOf(platform)) audio->decodeAhead(folder);
}

void findSoundsAmong(eng::Platform& platform, const FileSystem& files) {
    if (SdlAudio* audio = audioOf(platform))
        audio->setPathResolver([&files](const std::string& file) { return SdlAudio::soundPath(file, &files); });
}

void leaveSoundDeviceToTheSystem(eng::Platform& platform) {
    if (SdlAudio* audio = audioOf(platform)) audio->leaveDeviceToTheSystem();
}

bool preloadSound(eng::Platform& platform, const std::string& file) {
    SdlAudio* audio = audioOf(platform);
    return audio && audio->preloadEffect(file);
}

bool hasSound(eng::Platform& platform) {
    SdlAudio* audio = audioOf(platform);
    // The audio object also exists in silent runs, so its presence alone does not mean a device is
    // open.
    return audio && audio->isOpen();
}

void keepSoundInStep(eng::Platform& platform, uint64_t frame, int framesPerSecond) {
    if (SdlAudio* audio = audioOf(platform)) audio->frameBegins(frame, framesPerSecond);
}

void bringWindowToFront(eng::Platform& platform) {
    auto* backend = dynamic_cast<SdlBackend*>(&platform);
    // There is no window when drawing headless in software, or before a renderer opened on demand
    // first draws.
    if (!backend || !backend->window()) return;
    SDL_RestoreWindow(backend->window());
    SDL_RaiseWindow(backend->window());
}

std::string rendererName(eng::Platform& platform) {
    auto* backend = dynamic_cast<SdlBackend*>(&platform);
    return backend ? backend->sdlRenderer().name() : std::string();
}

} // namespace eng::sdl
