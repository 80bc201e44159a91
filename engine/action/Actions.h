#pragma once
// These are the factory functions for every action. Actions read like the sentences describing
// them:
//     node->runAction(sequence(delay(0.3f), easeBackInOut(moveTo(1.0f, {281, 566}))));
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Math.h"

namespace eng {

using ActionPtr = RefPtr<Action>;

// Moves and jumps are additive: each step applies the change since its previous step to the
// node's current position, so several moves on one node add up and a position set from code
// during a move is kept. moveTo computes its total change when it starts.
ActionPtr moveTo(float duration, Vec2 target);
ActionPtr moveBy(float duration, Vec2 delta);
ActionPtr jumpTo(float duration, Vec2 target, float height, int jumps);
ActionPtr jumpBy(float duration, Vec2 delta, float height, int jumps);
// Scale, rotate and fade go from the value at their start to the target.
ActionPtr scaleTo(float duration, float s);
ActionPtr scaleTo(float duration, float sx, float sy);
ActionPtr scaleBy(float duration, float s);
ActionPtr scaleBy(float duration, float sx, float sy);
ActionPtr rotateTo(float duration, float degrees); // takes the shorter way round
ActionPtr rotateBy(float duration, float degrees); // clockwise for positive degrees
ActionPtr fadeIn(float duration);
ActionPtr fadeOut(float duration);
ActionPtr fadeTo(float duration, uint8_t opacity);
ActionPtr delay(float duration);
// Instant actions.
ActionPtr show();
ActionPtr hide();
ActionPtr place(Vec2 position);
ActionPtr callFunc(std::function<void()> fn);
// Composition. Instant actions inside a sequence run in the step in which the sequence's
// time reaches them; several in a row run in the same step.
ActionPtr sequence(std::initializer_list<ActionPtr> actions);
ActionPtr sequence(const std::vector<ActionPtr>& actions);
ActionPtr spawn(std::initializer_list<ActionPtr> actions);
ActionPtr repeat(ActionPtr action, int times);
ActionPtr repeatForever(ActionPtr action);
// Easing, with the usual overshoot 1.70158 (times 1.525 for in-out).
ActionPtr easeBackOut(ActionPtr action);
ActionPtr easeBackInOut(ActionPtr action);
// Frame animation: shows each picture in turn for `delayPerFrame` seconds, through the
// texture cache, played once, keeping the last picture. The target must be a Sprite.
ActionPtr animate(const std::vector<std::string>& frames, float delayPerFrame);

// The easing curves themselves (t in 0..1), for tests and for anyone drawing curves.
float backOutCurve(float t);
float backInOutCurve(float t);

} // namespace eng
