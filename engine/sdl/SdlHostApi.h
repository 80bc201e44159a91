#pragma once
// This header holds what a host asks of the SDL2 backend without seeing SDL itself: the options a
// platform opens with, opening one (a window or a headless offscreen surface, SDL_Renderer drawing,
// mouse, touch and key input, SDL_mixer audio), screenshots, and the sound helpers the programs
// call. The platform class itself is SdlBackend (SdlBackend.h), which only the backend's own files
// see.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"

namespace eng {
class FileSystem;
}

namespace eng::sdl {

struct PlatformOptions {
    Size window{1024, 768};
    // Windowed: open the largest 4:3 window that fits the display's usable area (the part the
    // desktop's panels leave free, with room for a title bar) instead of `window`.
    bool fitWindowToDisplay = false;
    // The desktop's own fullscreen mode: the whole screen, the frame letterboxed on it.
    bool fullscreen = false;
    // The frame is the window size asked for, whatever size the window opened at: a browser
    // page's canvas fills the page from the start, and shows the frame letterboxed on it.
    bool frameAsAsked = false;
    // No window on screen: SDL's offscreen video driver (OpenGL through EGL when it works,
    // else the software renderer), and sounds that go nowhere: accounted for, never decoded.
    bool headless = false;
    // A headless run that is heard all the same: its sounds go to the device SDL_AUDIODRIVER
    // names (SDL's disk driver writes them to a file), and its frames keep in step with it
    // (keepSoundInStep).
    bool headlessHeard = false;
    std::string title = "Frandelwickery";
    // A PNG the window shows as its icon (in the title bar, the task switcher); none when empty.
    std::string iconFile = "";
    bool audio = true;
    // Sounds asked for and accounted for as ever, but no sound device opened (a parent's
    // --nosound): nothing is heard.
    bool silent = false;
    bool forceSoftwareRenderer = false;
    // Pictures decoded on worker threads as soon as they are loaded (SdlRenderer::setDecodesAhead),
    // for runs that draw every frame: a new screen's first frame then has its pictures ready.
    bool decodePicturesAhead = false;
    // The window or headless surface and its renderer made only when something is first drawn
    // (SdlRenderer's Opener): a headless run that only plays never loads the OpenGL driver.
    bool openRendererWhenDrawing = false;
};

// Null on failure (the reason is logged). `noDisplay`, when given, tells whether a window was
// refused for want of a display (over ssh, say): no DISPLAY or WAYLAND_DISPLAY to reach, or SDL
// falling back to drawing off screen.
std::unique_ptr<eng::Platform> createPlatform(const PlatformOptions& options, bool* noDisplay = nullptr);

// The largest 4:3 size, in whole multiples of 4 x 3, inside `area` (width, height).
Size largest4by3(Size area);

// Writes what the renderer last drew to the screen target as a PNG (for headless runs).
bool saveScreenshot(eng::Platform& platform, const std::string& pngPath);

// Has the platform's audio decode ahead, on a worker thread, the sounds in `folder` that only
// FFmpeg reads, so that their first play holds up no frame (SdlAudio::decodeAhead).
void decodeSoundsAhead(eng::Platform& platform, const std::string& folder);

// Has the platform's audio look up the sounds the game plays by name among `files`' assets
// (SdlAudio::soundPath); `files` must outlive the platform's use of it.
void findSoundsAmong(eng::Platform& platform, const FileSystem& files);

// Decodes one sound effect now (SdlAudio::preloadEffect). False when there is nothing to do it
// with or it cannot be decoded.
bool preloadSound(eng::Platform& platform, const std::string& file);

// Whether the platform's audio has a sound device to play on.
bool hasSound(eng::Platform& platform);

// A heard run on simulated time calls this as each frame begins: the sound device and the
// frames keep in step (SdlAudio::frameBegins).
void keepSoundInStep(eng::Platform& platform, uint64_t frame, int framesPerSecond);

// The program is ending: the sounds stop at once and the sound device is left for the system
// to close with the process, not drained (SdlAudio::leaveDeviceToTheSystem).
void leaveSoundDeviceToTheSystem(eng::Platform& platform);

// Shows the window in front of the others, restored if it was minimised (another copy of the
// game was started).
void bringWindowToFront(eng::Platform& platform);

// The renderer in use: "opengl", "opengles2" or "software" ("" for a platform of another kind).
std::string rendererName(eng::Platform& platform);

} // namespace eng::sdl
