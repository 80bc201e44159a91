#include "engine/sdl/SdlBackend.h"

#include <SDL2/SDL_image.h>

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Log.h"

namespace eng::sdl {

namespace {

// Keeps the OpenGL driver that SDL loaded (EGL, Mesa, LLVM) in the process once it has been
// loaded: starting it again for every platform is slow, and the memory it keeps for the whole
// process stays reachable instead of being orphaned when the driver would be unloaded.
void pinLoadedLibraries() {
#if defined(__GLIBC__)
    static bool pinned = false;
    if (pinned) return;
    pinned = true;
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names) {
        // Already loaded: this only marks it as never to be unloaded.
        if (void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
    }
#endif
}

} // namespace

namespace {
// Nothing to open a window on, and no driver asked for by name that needs none: SDL is not
// even started (it would try every driver it knows, each saying why it cannot).
bool nothingToShowOn() {
#if defined(__EMSCRIPTEN__)
    return false; // a page always has its canvas
#endif
    const auto unset = [](const char* name) {
        const char* value = std::getenv(name);
        return !value || !value[0];
    };
    return unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER");
}
} // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const PlatformOptions& options, bool* noDisplay) {
    if (noDisplay) *noDisplay = false;
    if (!options.headless && nothingToShowOn()) {
        logWarning("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        if (noDisplay) *noDisplay = true;
        return nullptr;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend());
    backend->headless_ = options.headless;
    if (options.headless) {
        // Headless means no screen and no sound card, whatever the environment says.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // SDL's OpenGL renderer draws with OpenGL's fixed pipeline rather than its own shaders. It
    // would otherwise compile and link all of its programs at start, most of them for video
    // formats the game never shows, and the driver keeps them all: on Mesa's llvmpipe that is
    // 10 MB of the game's peak memory (its frames cost llvmpipe some 12 % more this way). The
    // environment (SDL_RENDER_OPENGL_SHADERS=1) can still ask for the shaders.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    // The mouse stays a mouse; fingers are read from the touch events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        logWarning("SDL cannot start: %s", SDL_GetError());
        return nullptr;
    }
    backend->videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!backend->videoStarted_) {
        logWarning("SDL video cannot start: %s", SDL_GetError());
        if (!options.headless) return nullptr;
    } else if (!options.headless && !driverShowsWindows()) {
        // SDL falls back to drawing off screen where there is no display; a window nobody
        // sees would run for ever.
        logWarning("no display to open a window on (SDL's video driver is %s)", SDL_GetCurrentVideoDriver());
        if (noDisplay) *noDisplay = true;
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    if (!backend->openRenderer(options)) return nullptr;
    if (FW_THREADS && options.decodePicturesAhead) {
        // The main thread draws; up to four others decode.
        const int cores = int(std::thread::hardware_concurrency());
        backend->renderer_->setDecodesAhead(std::clamp(cores - 1, 1, 4));
    }
    backend->frame_ = backend->measureFrame(options);
    backend->updateSizes();
    if (options.audio) backend->audio_ = std::make_unique<SdlAudio>();
    backend->start_ = SDL_GetPerformanceCounter();
    return backend;
}

bool SdlBackend::openRenderer(const PlatformOptions& options) {
    if (!options.forceSoftwareRenderer && videoStarted_ && openAccelerated(options)) return true;
    return openSoftware(options);
}

namespace {

// Room left above a window for its title bar, which SDL cannot measure before the window is
// shown.
constexpr int kTitleBarAllowance = 40;

// Where a window opens and how large, in points: the size asked for, in the middle of the
// display; or the largest 4:3 that fits the display's usable area below a title bar.
SDL_Rect windowPlace(const PlatformOptions& options) {
    SDL_Rect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), int(options.window.width),
                   int(options.window.height)};
    SDL_Rect usable;
    if (!options.fitWindowToDisplay || SDL_GetDisplayUsableBounds(0, &usable) != 0) return place;
    const Size size = largest4by3(Size(float(usable.w), float(usable.h - kTitleBarAllowance)));
    place.w = int(size.width);
    place.h = int(size.height);
    place.x = usable.x + (usable.w - place.w) / 2;
    place.y = usable.y + kTitleBarAllowance + (usable.h - kTitleBarAllowance - place.h) / 2;
    return place;
}

} // namespace

SDL_Window* SdlBackend::openWindow(const PlatformOptions& options, Uint32 flags) {
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (!headless_) {
        flags |= SDL_WINDOW_RESIZABLE;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const SDL_Rect place = headless_ ? SDL_Rect{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED),
                                                int(options.window.width), int(options.window.height)}
                                     : windowPlace(options);
    requested_ = Size(float(place.w), float(place.h));
    return SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
}

bool SdlBackend::openAccelerated(const PlatformOptions& options) {
    window_ = openWindow(options, SDL_WINDOW_OPENGL);
    if (!window_) {
        logWarning("no OpenGL window (%s); drawing in software", SDL_GetError());
        return false;
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (!headless_) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (!renderer) {
        logWarning("no OpenGL renderer (%s); drawing in software", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(renderer, !headless_);
    pinLoadedLibraries();
    return true;
}

bool SdlBackend::openSoftware(const PlatformOptions& options) {
    const int w = int(options.window.width), h = int(options.window.height);
    SDL_Renderer* renderer = nullptr;
    if (headless_) {
        // No window at all: the software renderer draws into a surface of our own.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_) renderer = SDL_CreateSoftwareRenderer(surface_);
    } else {
        window_ = openWindow(options, 0);
        if (window_) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        logWarning("no renderer at all: %s", SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(renderer, !headless_);
    return true;
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    renderer_.reset();
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

Size SdlBackend::frameSize() const { return frame_; }

Size SdlBackend::surfaceSize() const { return renderer_->screenSize(); }

Size SdlBackend::measureFrame(const PlatformOptions& options) const {
    const Size output = renderer_->screenSize();
    if (!window_ || !(options.fullscreen || options.frameAsAsked)) return output;
    // A fullscreen window has the screen's size (a page's canvas the page's); the frame is the
    // window that was asked for, in pixels of the screen's density.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const float density = w > 0 ? output.width / float(w) : 1.0f;
    return Size(std::round(requested_.width * density), std::round(requested_.height * density));
}

bool SdlBackend::driverShowsWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return true;
    // Asked for by name (SDL_VIDEODRIVER=offscreen), as tests do: then it is what is wanted.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && name == asked;
}

void SdlBackend::toggleFullscreen() {
    if (!window_ || headless_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logWarning("cannot change to %s: %s", full ? "a window" : "fullscreen", SDL_GetError());
        return;
    }
    log("window: %s", full ? "in a window" : "fullscreen");
}

void SdlBackend::updateSizes() {
    const Size output = renderer_->screenSize();
    Size points = output;
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        points = Size(float(w), float(h));
    }
    input_.setSizes(points, output);
}

void SdlBackend::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSizes();
    // F11 toggles fullscreen, as in other desktop programs; the game never hears of it.
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) {
        toggleFullscreen();
        return;
    }
    input_.translate(event, out);
}

void SdlBackend::pollEvents(std::vector<InputEvent>& out) {
    // The window may have been resized or moved to a screen of another pixel density.
    updateSizes();
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event, out);
}

double SdlBackend::now() const {
    return double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
}

} // namespace eng::sdl
