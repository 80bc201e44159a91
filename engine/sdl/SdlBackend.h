#pragma once
// SdlBackend is the SDL platform class: it holds a window (or headless surface), its renderer,
// input and audio. Hosts open it through SdlHostApi.h and use it through the engine's Platform
// interface.
#include <SDL2/SDL.h>

#include <memory>

#include "engine/platform/Platform.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlHostApi.h"
#include "engine/sdl/SdlNavigation.h"
#include "engine/sdl/SdlRenderer.h"

namespace eng::sdl {

class SdlBackend : public Platform {
public:
    // Null on failure (logged).
    // `noDisplay`: see createPlatform.
    static std::unique_ptr<SdlBackend> create(const PlatformOptions& options, bool* noDisplay = nullptr);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // The window's drawable size in pixels when it was opened (for a fullscreen window, the
    // size asked for), kept for the whole run.
    Size frameSize() const override;
    // The renderer's output size in pixels now.
    Size surfaceSize() const override;
    Renderer* renderer() override { return renderer_.get(); }
    Audio* audio() override { return audio_.get(); }
    void pollEvents(std::vector<InputEvent>& out) override;
    double now() const override;
    bool isHeadless() const override { return headless_; }

    SdlRenderer& sdlRenderer() { return *renderer_; }
    SdlAudio* sdlAudio() { return audio_.get(); }
    // Feeds one SDL event through the same translation as pollEvents (for tests).
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    // Between the desktop's fullscreen mode and a window (F11, --fullscreen).
    void setFullscreen(bool on);
    void toggleFullscreen();
    SDL_Window* window() const { return window_; }
    // Whether SDL's running video driver shows windows to anyone: not the offscreen or dummy
    // driver SDL falls back to without a display, unless that driver was asked for by name.
    static bool driverShowsWindows();

private:
    SdlBackend() = default;
    // The window (or headless surface) and its SDL renderer; null if none can be made.
    SDL_Renderer* openRenderer(const PlatformOptions& options);
    SDL_Renderer* openAccelerated(const PlatformOptions& options);
    SDL_Renderer* openSoftware(const PlatformOptions& options);
    SDL_Window* openWindow(const PlatformOptions& options, Uint32 flags);
    void updateSizes();

    bool headless_ = false;
    bool videoStarted_ = false;
    bool padsStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // headless software drawing goes here (no window)
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    InputTranslator input_;
    NavigationTranslator navigation_;
    Uint64 start_ = 0;
    Size frame_;
    bool windowManager_ = true;
    bool fullscreen_ = false;
    SDL_Rect windowed_{0, 0, 0, 0}; // where the window was before it covered the screen itself
};

} // namespace eng::sdl
