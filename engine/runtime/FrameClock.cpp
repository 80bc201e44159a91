#include "engine/runtime/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace eng {

int FrameClock::stepsAt(double now, double interval)
{
    if (!(interval > 0) || !std::isfinite(now)) return counting_ ? 0 : 1;
    if (!counting_) {
        counting_ = true;
        last_ = now;
        owed_ = 0;
        lastElapsed_ = interval;
        return 1;
    }
    double elapsed = now - last_;
    last_ = now;
    // Backwards, or further forward than is ever made up: taken as long as the frame before.
    if (!(elapsed >= 0) || elapsed > kMostTimeOwed) elapsed = lastElapsed_;
    lastElapsed_ = elapsed;
    owed_ += elapsed;
    // A step is run once half of it is owed: a display at the game's own rate, whose frames come
    // a little early or late, then runs exactly one step in each. A loop that wakes exactly when
    // nextStepDue() said finds the step due, whatever the rounding of the readings.
    const double due = std::floor(owed_ / interval + 0.5 + 1e-9);
    const int steps = static_cast<int>(std::clamp(due, 0.0, double(kMostStepsInAFrame)));
    owed_ -= steps * interval;
    // Past this the game slows down instead of catching up.
    owed_ = std::min(owed_, kMostTimeOwed);
    return steps;
}

void FrameClock::startAt(double now)
{
    if (!counting_ || !std::isfinite(now)) return;
    last_ = std::max(last_, now);
}

double FrameClock::nextStepDue(double now, double interval) const
{
    if (!counting_ || !(interval > 0)) return now;
    return last_ + (interval / 2 - owed_);
}

} // namespace eng
