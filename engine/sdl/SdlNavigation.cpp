/*
 * Maps each SDL event by its type to at most one engine event, appended to the caller's list. Keys
 * and pad buttons go through a lookup that gives an engine key code or 0, and 0 is dropped before
 * anything is appended. Stick positions are first reduced to a held side per pad and axis, so only
 * a change of side can become a key. Opened pads stay in a map by instance id until they are
 * unplugged or closePads runs.
 */
#include "engine/sdl/SdlNavigation.h"

#include "engine/platform/KeyCodes.h"

namespace eng::sdl {

namespace {

// A stick counts as pushed past this, and as back in the middle below the second.
constexpr int kStickPushed = 16000;
constexpr int kStickBack = 8000;

int keyFor(const SDL_Keysym& key)
{
    switch (key.scancode) {
    case SDL_SCANCODE_LEFT: return KeyCode::Left;
    case SDL_SCANCODE_RIGHT: return KeyCode::Right;
    case SDL_SCANCODE_UP: return KeyCode::Up;
    case SDL_SCANCODE_DOWN: return KeyCode::Down;
    // Shift is read as it stands in the release event: let go before Tab, it gives a plain Tab.
    case SDL_SCANCODE_TAB: return (key.mod & KMOD_SHIFT) ? KeyCode::BackTab : KeyCode::Tab;
    case SDL_SCANCODE_SPACE:
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SELECT: return KeyCode::Choose;
    default: return 0;
    }
}

int keyFor(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::Choose;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::Down;
    default: return 0;
    }
}

} // namespace

NavigationTranslator::~NavigationTranslator() { closePads(); }

// Emptying the maps lets this run again, as it does in the destructor after an explicit call,
// without closing a pad twice.
void NavigationTranslator::closePads()
{
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    pads_.clear();
    held_.clear();
}

void NavigationTranslator::setSizes(Size windowPoints, Size outputPixels)
{
    // 800 points shown on 1600 pixels give 2, so a mouse at x 100 lands on 200. A width of zero
    // keeps the scale at 1 instead of dividing by it.
    scaleX_ = windowPoints.width > 0 ? outputPixels.width / windowPoints.width : 1.0f;
    scaleY_ = windowPoints.height > 0 ? outputPixels.height / windowPoints.height : 1.0f;
}

void NavigationTranslator::key(int keyCode, std::vector<InputEvent>& out) const
{
    if (!keyCode)
        return;
    InputEvent e;
    e.type = InputEvent::Type::KeyRelease;
    e.keyCode = keyCode;
    out.push_back(e);
}

void NavigationTranslator::stick(SDL_JoystickID pad, int axis, int value, std::vector<InputEvent>& out)
{
    // An axis not seen before starts at 0, the middle.
    int& side = held_[{pad, axis}];
    // Between the two limits the old side stays, so a trembling stick doesn't repeat its key:
    // 17000 gives 1 and one Right, 12000 keeps 1, 7000 gives 0, and only then does another 17000
    // give Right again.
    const int now = value > kStickPushed ? 1 : value < -kStickPushed ? -1 : (value > -kStickBack && value < kStickBack) ? 0 : side;
    if (now == side)
        return;
    side = now;
    if (now == 0)
        return;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        key(now > 0 ? KeyCode::Right : KeyCode::Left, out);
    else
        key(now > 0 ? KeyCode::Down : KeyCode::Up, out);
}

void NavigationTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out)
{
    switch (event.type) {
    case SDL_KEYUP:
        key(keyFor(event.key.keysym), out);
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || event.motion.state != 0)
            return;
        {
            InputEvent e;
            e.type = InputEvent::Type::PointerMove;
            e.location = {float(event.motion.x) * scaleX_, float(event.motion.y) * scaleY_};
            out.push_back(e);
        }
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID &&
            (event.button.button == SDL_BUTTON_RIGHT || event.button.button == SDL_BUTTON_MIDDLE))
            key(KeyCode::Choose, out);
        return;
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, while later events carry the instance id, so the map is
        // keyed by the latter.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // Opening a pad that is already open only adds a reference in SDL; this close gives it
            // back.
            if (pads_.count(id))
                SDL_GameControllerClose(pad);
            else
                pads_[id] = pad;
        }
        return;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            // What its stick held goes with it.
            held_.erase({event.cdevice.which, SDL_CONTROLLER_AXIS_LEFTX});
            held_.erase({event.cdevice.which, SDL_CONTROLLER_AXIS_LEFTY});
        }
        return;
    case SDL_CONTROLLERBUTTONUP:
        key(keyFor(event.cbutton.button), out);
        return;
    case SDL_CONTROLLERAXISMOTION:
        // stick() takes any axis but LEFTX as vertical, so triggers and the right stick must stop
        // here.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            stick(event.caxis.which, event.caxis.axis, event.caxis.value, out);
        return;
    default:
        return;
    }
}

} // namespace eng::sdl
