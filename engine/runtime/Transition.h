#pragma once

namespace eng {

// How one scene replaces another.
//  Fade: the old scene fades to black in the first half, the new one comes out of black in
//        the second.
//  CrossFade: the new scene fades in over the old.
//  RadialWipe: the new scene is revealed by a hand sweeping clockwise from twelve o'clock.
enum class TransitionKind { None, Fade, CrossFade, RadialWipe };

struct Transition {
    TransitionKind kind = TransitionKind::None;
    float duration = 0;
};

inline Transition fadeTransition(float d) { return {TransitionKind::Fade, d}; }
inline Transition crossFadeTransition(float d) { return {TransitionKind::CrossFade, d}; }
inline Transition radialWipeTransition(float d) { return {TransitionKind::RadialWipe, d}; }

} // namespace eng
