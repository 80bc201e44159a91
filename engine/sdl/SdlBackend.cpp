#include "engine/sdl/SdlBackend.h"

#include <SDL2/SDL_image.h>

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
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

std::unique_ptr<SdlBackend> SdlBackend::create(const PlatformOptions& options) {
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
        if (!options.headless) {
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
            return nullptr;
        }
    }
    IMG_Init(IMG_INIT_PNG);
    if (!backend->openRenderer(options)) return nullptr;
    if (FW_THREADS && options.decodePicturesAhead) {
        // The main thread draws; up to four others decode.
        const int cores = int(std::thread::hardware_concurrency());
        backend->renderer_->setDecodesAhead(std::clamp(cores - 1, 1, 4));
    }
    backend->updateSizes();
    if (options.audio) backend->audio_ = std::make_unique<SdlAudio>();
    backend->start_ = SDL_GetPerformanceCounter();
    return backend;
}

bool SdlBackend::openRenderer(const PlatformOptions& options) {
    if (!options.forceSoftwareRenderer && videoStarted_ && openAccelerated(options)) return true;
    return openSoftware(options);
}

bool SdlBackend::openAccelerated(const PlatformOptions& options) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!headless_) {
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               int(options.window.width), int(options.window.height), flags);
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
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   flags);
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

Size SdlBackend::frameSize() const { return renderer_->screenSize(); }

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
