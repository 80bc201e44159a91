#pragma once
// The frame clock turns the wall clock into whole steps of the frame interval. The game always
// advances in steps of exactly that interval; a frame shown on a real display runs as many of them
// as the clock has advanced since the frame before: none on a fast display between two steps, one
// at 60 Hz, two or more on a slow one. Whatever a step leaves over is carried to the next frame, so
// that the game keeps time with the clock over any number of frames.
//
// Readings that make no sense give a sane answer: a clock that goes backwards, or leaps further
// forward than the game catches up (a suspended laptop, a changed system time, a debugger), is
// taken as a frame as long as the one before it. A stall shorter than that is made up over the
// next frames, at most a few steps in each; past that the game slows down rather than running a
// burst of steps.
namespace eng {

class FrameClock {
public:
    // The most steps one frame runs.
    static constexpr int kMostStepsInAFrame = 4;
    // The most time the game is ever behind the clock; a leap beyond it is not made up.
    static constexpr double kMostTimeOwed = 0.5;

    // The steps of `interval` seconds a frame shown at `now` (seconds on the platform's clock)
    // runs: 0 to kMostStepsInAFrame. The first frame, and the first after forget(), runs one.
    int stepsAt(double now, double interval);
    // When the next step is due on the platform's clock, for a loop that waits for it. Before
    // the first frame, or after forget(), that is at once: `now`.
    double nextStepDue(double now, double interval) const;
    // The time until the next frame does not count: the game was in the background. The next
    // frame starts counting afresh.
    void forget() { counting_ = false; }
    // Counts from `now` on, as if the last frame had been shown then.
    void startAt(double now);
    bool counting() const { return counting_; }

private:
    bool counting_ = false;
    double last_ = 0; // the reading of the last frame
    double owed_ = 0; // clock time not yet stepped: half a step either way in steady play
    double lastElapsed_ = 0; // the time between the last two frames
};

} // namespace eng
