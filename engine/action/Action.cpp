/*
 * Keeps an action's clock: each step adds to the elapsed time and passes the progress, at most 1,
 * to the virtual update.
 */
#include "engine/action/Action.h"

namespace eng {

Action::~Action() = default;

bool Action::isDone() const { return !firstTick_ && elapsed_ + kTimeEpsilon >= duration_; }

void Action::startWithTarget(Node* target) {
    target_ = target;
    elapsed_ = 0;
    firstTick_ = true;
}

void Action::step(float dt) {
    firstTick_ = false;
    elapsed_ += dt;
    // A duration of 0 ends here, before the division.
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_)
        update(1.0f);
    else
        update(static_cast<float>(elapsed_ / duration_));
}

void Action::update(float) {}

void Action::stop() { target_ = nullptr; }

} // namespace eng
