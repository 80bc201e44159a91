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

#include "engine/core/Log.h"
#include "engine/sdl/WindowManager.h"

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
        // Headless means no screen and no sound card, whatever the environment says (its audio
        // opens no device at all; anything else that starts SDL's gets the dummy one), unless
        // it is to be heard: then the environment chooses the sound device.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (!options.headlessHeard) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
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
    // Gamepads are for play without dragging; the game plays on without them. A headless run
    // has no child at a gamepad, and is spared the device scan that starting them costs.
    if (!options.headless) backend->padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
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
    if (options.openRendererWhenDrawing) {
        SdlBackend* self = backend.get();
        backend->renderer_ = std::make_unique<SdlRenderer>([self, options] { return self->openRenderer(options); },
                                                           !options.headless, options.window);
    } else if (SDL_Renderer* renderer = backend->openRenderer(options)) {
        backend->renderer_ = std::make_unique<SdlRenderer>(renderer, !options.headless);
    } else {
        return nullptr;
    }
    if (FW_THREADS && options.decodePicturesAhead) {
        backend->renderer_->setDecodesAhead(PictureDecoder::workersForThisMachine());
    }
    backend->frame_ = backend->renderer_->screenSize();
    if (options.frameAsAsked && backend->window_) {
        // A page's canvas has the page's size from the start; the frame is the window that was
        // asked for, in pixels of the screen's density.
        int w = 0, h = 0;
        SDL_GetWindowSize(backend->window_, &w, &h);
        const float density = w > 0 ? backend->frame_.width / float(w) : 1.0f;
        backend->frame_ = Size(std::round(options.window.width * density), std::round(options.window.height * density));
    }
    if (backend->window_ && !backend->headless_) {
        backend->windowManager_ = windowManagerRuns(backend->window_);
        if (options.fullscreen) backend->setFullscreen(true);
    }
    backend->updateSizes();
    if (options.audio) {
        // A headless run is heard by nobody, unless it asks to be: its sounds are accounted
        // for, not decoded (decoding them, AAC through FFmpeg above all, would more than
        // double the memory of a run that only plays). A parent's --nosound opens no device.
        const SdlAudio::Output output = options.silent          ? SdlAudio::Output::Nowhere
                                        : !options.headless     ? SdlAudio::Output::Device
                                        : options.headlessHeard ? SdlAudio::Output::InStep
                                                                : SdlAudio::Output::Nowhere;
        backend->audio_ = std::make_unique<SdlAudio>(output);
    }
    backend->start_ = SDL_GetPerformanceCounter();
    return backend;
}

SDL_Renderer* SdlBackend::openRenderer(const PlatformOptions& options) {
    SDL_Renderer* renderer = nullptr;
    if (!options.forceSoftwareRenderer && videoStarted_) renderer = openAccelerated(options);
    if (!renderer) renderer = openSoftware(options);
    return renderer;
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
    // The position is the window frame's, whose title bar the window manager adds below it.
    place.y = usable.y + (usable.h - kTitleBarAllowance - place.h) / 2;
    return place;
}

} // namespace

SDL_Window* SdlBackend::openWindow(const PlatformOptions& options, Uint32 flags) {
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // Opened as a window, of the size the frame gets; made fullscreen after (setFullscreen).
    if (!headless_) flags |= SDL_WINDOW_RESIZABLE;
    const SDL_Rect place = headless_ ? SDL_Rect{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED),
                                                int(options.window.width), int(options.window.height)}
                                     : windowPlace(options);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
    if (window && !options.iconFile.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.iconFile.c_str())) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
    }
    return window;
}

SDL_Renderer* SdlBackend::openAccelerated(const PlatformOptions& options) {
    window_ = openWindow(options, SDL_WINDOW_OPENGL);
    if (!window_) {
        logWarning("no OpenGL window (%s); drawing in software", SDL_GetError());
        return nullptr;
    }
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (!headless_) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, rendererFlags);
    if (!renderer) {
        logWarning("no OpenGL renderer (%s); drawing in software", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return nullptr;
    }
    pinLoadedLibraries();
    return renderer;
}

SDL_Renderer* SdlBackend::openSoftware(const PlatformOptions& options) {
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
    if (!renderer) logWarning("no renderer at all: %s", SDL_GetError());
    return renderer;
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    renderer_.reset();
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    navigation_.closePads();
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

Size SdlBackend::frameSize() const { return frame_; }

Size SdlBackend::surfaceSize() const { return renderer_->screenSize(); }

bool SdlBackend::driverShowsWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy") return true;
    // Asked for by name (SDL_VIDEODRIVER=offscreen), as tests do: then it is what is wanted.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked && name == asked;
}

void SdlBackend::toggleFullscreen() { setFullscreen(!fullscreen_); }

void SdlBackend::setFullscreen(bool on) {
    if (!window_ || headless_ || on == fullscreen_) return;
    if (windowManager_) {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            logWarning("cannot change to %s: %s", on ? "fullscreen" : "a window", SDL_GetError());
            return;
        }
    } else if (on) {
        // Nobody to carry out the desktop's fullscreen mode (SDL would take the request as done
        // and draw for a screen-sized window that is not there): the window covers the screen
        // itself (there are no borders to take away), and goes back to its place after.
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) {
            logWarning("cannot change to fullscreen: %s", SDL_GetError());
            return;
        }
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
    } else {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    fullscreen_ = on;
    log("window: %s", on ? "fullscreen" : "in a window");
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
    navigation_.setSizes(points, output);
}

void SdlBackend::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSizes();
    // F11 toggles fullscreen, as in other desktop programs; the game never hears of it.
    if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 && !event.key.repeat) {
        toggleFullscreen();
        return;
    }
    input_.translate(event, out);
    navigation_.translate(event, out);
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
