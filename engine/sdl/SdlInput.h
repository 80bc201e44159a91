#pragma once
// The input translator turns SDL's window and input events into the engine's: one touch (the left
// mouse button or the first finger), ended as a cancel when its release cannot come, the back key,
// background and foreground, quit.
#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Platform.h"

namespace eng::sdl {

class InputTranslator {
public:
    // Mouse positions arrive in window points, the view is in the renderer's output pixels;
    // on a high-DPI screen the two differ.
    void setSizes(Size windowPoints, Size outputPixels);
    // Appends what `event` means to the engine (often nothing).
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    bool touching() const { return source_ != Source::None; }
    bool inBackground() const { return background_; }

    // Whether the left button is down as SDL keeps it, and as the mouse really is (the system's
    // pointer). SDL's own, for tests.
    struct LeftButton {
        std::function<bool()> asSdlKeepsIt = [] { return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; };
        std::function<bool()> really = [] { return (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0; };
    };
    void setLeftButton(LeftButton button) { leftButton_ = std::move(button); }

private:
    enum class Source { None, Mouse, Finger };
    void touch(InputEvent::Type type, Vec2 location, std::vector<InputEvent>& out) const;
    // Ends the touch in progress, if any, as a cancel: its release will not come.
    void cancel(std::vector<InputEvent>& out);
    // Back in the window after a release SDL never heard, SDL still holds the button down and
    // passes the next press over: from then on that press is found by its motion with the
    // button really down, or by its release.
    void lookForASwallowedPress();
    Vec2 fromWindow(float x, float y) const { return {x * scaleX_, y * scaleY_}; }
    Vec2 fromNormalised(float x, float y) const { return {x * output_.width, y * output_.height}; }

    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
    bool pressSwallowed_ = false;
    LeftButton leftButton_;
    bool background_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    Size output_{1024, 768};
};

} // namespace eng::sdl
