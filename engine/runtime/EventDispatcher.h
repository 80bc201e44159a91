#pragma once
// The event dispatcher delivers touches and keys to the running scenes.
#include <memory>

#include "engine/core/Math.h"

namespace eng {

class Node;
class Scene;

class EventDispatcher {
public:
    // The global switch: while off, every touch and key event is dropped (not queued).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Called by the director with the running scene; `viewLocation` in view pixels.
    void touchDown(Scene* scene, int id, Vec2 viewLocation, Vec2 world);
    void touchMove(int id, Vec2 viewLocation, Vec2 world);
    void touchUp(int id, Vec2 viewLocation, Vec2 world);
    void touchCancelAll();
    void keyReleased(Scene* scene, int keyCode);
    // A mouse moving with no button held: a touch carried on by a tap follows it.
    void pointerMove(Vec2 viewLocation, Vec2 world);

    // Tap-to-carry, for hands that cannot hold a press through a drag. While on, a tap (a
    // release close to its touch-down) that leaves a claiming listener carrying something
    // (TouchListener::holdsOnTap) is not released: the touch stays claimed and follows the
    // pointer, and the next touch-down anywhere becomes that touch's move to the spot and its
    // release there, the new touch itself going nowhere. A back key releases it where it is
    // first. The game's own touches (kNavigationFinger) are never carried on.
    void setTapToCarry(bool on);
    bool isTapToCarry() const { return tapToCarry_; }
    // Whether a touch is being carried on by a tap.
    bool isCarryingOnTap() const;
    // The farthest a tap's release may lie from its touch-down, in view pixels.
    static constexpr float tapSlop = 24.0f;

    // While not 0, every touch is a switch: its touch-down goes nowhere and its release
    // reaches the keys' listeners as a release of `keyCode` (one-switch play). The game's own
    // touches still go where they are aimed.
    void setTouchSwitchKey(int keyCode) { touchSwitchKey_ = keyCode; }
    int touchSwitchKey() const { return touchSwitchKey_; }

    EventDispatcher();
    ~EventDispatcher();

private:
    bool enabled_ = true;
    bool tapToCarry_ = false;
    int touchSwitchKey_ = 0;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
