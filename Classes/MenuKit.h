#pragma once
// MenuKit holds the motions and small habits the menu screens and the settings panels share, each
// written once: the buttons' breathing and pulses, the rocking of the corner buttons, the slide-in
// of the pictures, the little hop of a tapped thing, and switching screens.
#include "Classes/DesignGrid.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace menu {

// The play and video buttons' slow breathing, for ever: down to 0.85 of their built scale
// `base` in 0.8 s, back to it in 0.5 s. On the 1024 x 768 grid `base` is (1, 1); on the small
// grids the buttons already carry (sx, sy) and keep it while they breathe.
inline eng::ActionPtr breathing(eng::Vec2 base)
{
    using namespace eng;
    return repeatForever(sequence({scaleTo(0.8f, 0.85f * base.x, 0.85f * base.y), scaleTo(0.5f, base.x, base.y)}));
}

// A short press pulse: to 0.9 of `base` in 0.2 s and back to `base` in 0.2 s.
inline eng::ActionPtr pressPulse(float base = 1.0f)
{
    using namespace eng;
    return sequence({scaleTo(0.2f, 0.9f * base), scaleTo(0.2f, base)});
}
// The same pulse around a picture's built scale `base` (sx, sy).
inline eng::ActionPtr pressPulse(eng::Vec2 base)
{
    using namespace eng;
    return sequence({scaleTo(0.2f, 0.9f * base.x, 0.9f * base.y), scaleTo(0.2f, base.x, base.y)});
}

// The bigger pulse of the more-games and rate buttons: shrink to half, swell to 1.2, settle.
inline eng::ActionPtr bouncePulse(float base)
{
    using namespace eng;
    return sequence({scaleTo(0.3f, 0.5f * base), scaleTo(0.3f, 1.2f * base), scaleTo(0.2f, base)});
}

// The corner buttons rock for ever between -10 and 10 degrees, a second each way.
inline eng::ActionPtr rocking()
{
    using namespace eng;
    return repeatForever(sequence({rotateTo(1.0f, -10.0f), rotateTo(1.0f, 10.0f)}));
}

// A picture or button coming in: wait, then glide to its place in 1 s with a back-in-out ease.
inline eng::ActionPtr slideIn(float wait, eng::Vec2 target)
{
    using namespace eng;
    return sequence({delay(wait), easeBackInOut(moveTo(1.0f, target))});
}

// The little hop of a tapped thing: three jumps of 10 design units to its place raised by 10,
// in 0.5 s; 10 design units upwards on the window's grid (sy).
inline eng::ActionPtr hop(const eng::Node* node)
{
    using namespace eng;
    const float rise = 10.0f * DesignGrid::standard().sy;
    return jumpTo(0.5f, node->getPosition() + Vec2(0, rise), rise, 3);
}

// Switching screens.
inline void go(eng::RefPtr<eng::Scene> scene, eng::Transition transition)
{
    eng::Director::getInstance().replaceScene(std::move(scene), transition);
}

} // namespace menu
