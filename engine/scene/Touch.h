#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

// One finger. Locations in view coordinates (pixels, origin top left) and world coordinates
// (design units, origin bottom left, through the design-resolution policy).
struct Touch {
    int id = 0;
    Vec2 viewLocation;
    Vec2 location; // world
    Vec2 getLocation() const { return location; }
    Vec2 getLocationInView() const { return viewLocation; }
};

// A single-touch listener owned by a node. A touch-down is offered to listeners in the
// reverse of drawing order; one whose onTouchBegan returns true claims the touch and gets its
// moves and release. A claiming listener that swallows stops the touch there.
class TouchListener : public Ref {
public:
    static RefPtr<TouchListener> create() { return makeRef<TouchListener>(); }
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    // With tap-to-carry on: whether a tap this listener claimed leaves something carried, so
    // that its release waits for the next tap (EventDispatcher::setTapToCarry).
    std::function<bool()> holdsOnTap;
    bool swallowTouches = false;
    bool enabled = true;
};

} // namespace eng
