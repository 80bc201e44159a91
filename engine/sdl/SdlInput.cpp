#include "engine/sdl/SdlInput.h"

namespace eng::sdl {

namespace {

// The Android back key's code, which the game listens for.
constexpr int kBackKey = 6;

bool isBackKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_BACKSPACE || code == SDL_SCANCODE_AC_BACK;
}

} // namespace

// With an 800 x 600 point window and 1600 x 1200 pixels of output both scales are 2, so a click at
// (100, 50) lands at (200, 100). A window size of zero gives scale 1 instead of a division by
// zero.
void InputTranslator::setSizes(Size windowPoints, Size outputPixels) {
    output_ = outputPixels;
    scaleX_ = windowPoints.width > 0 ? outputPixels.width / windowPoints.width : 1.0f;
    scaleY_ = windowPoints.height > 0 ? outputPixels.height / windowPoints.height : 1.0f;
}

// The id is 0 for mouse and finger alike, as no two touches overlap.
void InputTranslator::touch(InputEvent::Type type, Vec2 location, std::vector<InputEvent>& out) const {
    InputEvent e;
    e.type = type;
    e.id = 0;
    e.location = location;
    out.push_back(e);
}

void InputTranslator::cancel(std::vector<InputEvent>& out) {
    if (source_ == Source::None) return;
    source_ = Source::None;
    out.push_back(InputEvent{InputEvent::Type::TouchCancel, 0, {}, 0});
}

void InputTranslator::lookForASwallowedPress() {
    if (source_ == Source::None && leftButton_.asSdlKeepsIt() && !leftButton_.really()) pressSwallowed_ = true;
}

void InputTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events of their own; the finger events count instead.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
        // A press while the button is still held here means its release was lost on the way
        // (a grab broken elsewhere): the old touch ends as a cancel and this press is a press.
        if (source_ == Source::Mouse) cancel(out);
        if (source_ != Source::None) return;
        source_ = Source::Mouse;
        pressSwallowed_ = false;
        touch(T::TouchDown, fromWindow(float(event.button.x), float(event.button.y)), out);
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        if (source_ == Source::None && pressSwallowed_ && leftButton_.really()) {
            // The press SDL passed over: the touch begins where the mouse is seen moving with it.
            pressSwallowed_ = false;
            source_ = Source::Mouse;
            touch(T::TouchDown, fromWindow(float(event.motion.x), float(event.motion.y)), out);
            return;
        }
        if (source_ != Source::Mouse) return;
        touch(T::TouchMove, fromWindow(float(event.motion.x), float(event.motion.y)), out);
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
        if (source_ == Source::None && pressSwallowed_) {
            // The release of a press SDL passed over: a tap where it was let go.
            pressSwallowed_ = false;
            const Vec2 at = fromWindow(float(event.button.x), float(event.button.y));
            touch(T::TouchDown, at, out);
            touch(T::TouchUp, at, out);
            return;
        }
        if (source_ != Source::Mouse) return;
        source_ = Source::None;
        touch(T::TouchUp, fromWindow(float(event.button.x), float(event.button.y)), out);
        return;
    case SDL_FINGERDOWN:
        if (source_ != Source::None) return;
        source_ = Source::Finger;
        finger_ = event.tfinger.fingerId;
        touch(T::TouchDown, fromNormalised(event.tfinger.x, event.tfinger.y), out);
        return;
    case SDL_FINGERMOTION:
        if (source_ != Source::Finger || event.tfinger.fingerId != finger_) return;
        touch(T::TouchMove, fromNormalised(event.tfinger.x, event.tfinger.y), out);
        return;
    case SDL_FINGERUP:
        if (source_ != Source::Finger || event.tfinger.fingerId != finger_) return;
        source_ = Source::None;
        touch(T::TouchUp, fromNormalised(event.tfinger.x, event.tfinger.y), out);
        return;
    case SDL_KEYUP:
        if (!isBackKey(event.key.keysym.scancode)) return;
        {
            InputEvent e;
            e.type = T::KeyRelease;
            e.keyCode = kBackKey;
            out.push_back(e);
        }
        return;
    case SDL_WINDOWEVENT:
        // A window that loses the focus, is hidden or minimised may never hear the release.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_HIDDEN ||
            event.window.event == SDL_WINDOWEVENT_MINIMIZED)
            cancel(out);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_RESTORED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_ENTER)
            lookForASwallowedPress();
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !background_) {
            background_ = true;
            out.push_back(InputEvent{T::Background, 0, {}, 0});
        } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && background_) {
            // Restored also follows un-maximising; only a minimised window comes back.
            background_ = false;
            out.push_back(InputEvent{T::Foreground, 0, {}, 0});
        }
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        cancel(out);
        if (!background_) {
            background_ = true;
            out.push_back(InputEvent{T::Background, 0, {}, 0});
        }
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        if (background_) {
            background_ = false;
            out.push_back(InputEvent{T::Foreground, 0, {}, 0});
        }
        return;
    case SDL_QUIT:
        out.push_back(InputEvent{T::Quit, 0, {}, 0});
        return;
    default:
        return;
    }
}

} // namespace eng::sdl
