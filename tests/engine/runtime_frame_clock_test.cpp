// The frame clock, read as a display's loop reads it: the steps each frame runs for a row of
// clock readings, sane whatever the clock says, and a loop that sleeps until the next step is
// due finds one due when it wakes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/runtime/FrameClock.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

TEST(FrameClock, EveryReadingGivesASaneNumberOfSteps)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        std::vector<double> readings;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"the first frame runs one step, then one a frame at 60 Hz", {5, 5 + kStep, 5 + 2 * kStep}, {1, 1, 1}},
        {"120 Hz, a little uneven: a step every other frame", {0, 0.0085, 0.0166, 0.0251, 0.0333}, {1, 1, 0, 1, 0}},
        {"a clock that stands still runs nothing", {3, 3, 3, 3}, {1, 0, 0, 0}},
        {"a slow machine at 10 frames a second: four steps a frame, never more", {0, 0.1, 0.2, 0.3, 0.4}, {1, 4, 4, 4, 4}},
        {"a stall of 200 ms is made up over the next frames, four steps at most in each",
         {0, kStep, kStep + 0.2, 2 * kStep + 0.2, 3 * kStep + 0.2, 4 * kStep + 0.2, 5 * kStep + 0.2},
         {1, 1, 4, 4, 4, 3, 1}},
        {"backwards: as long as the frame before", {100, 100 + kStep, 90, 90 + kStep}, {1, 1, 1, 1}},
        {"hours forward: as long as the frame before", {100, 100 + kStep, 100 + 3 * 3600, 100 + 3 * 3600 + kStep},
         {1, 1, 1, 1}},
        {"readings that are not numbers run nothing", {0, kStep, nan, inf, 3 * kStep}, {1, 1, 0, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::FrameClock clock;
        std::vector<int> steps;
        for (double reading : c.readings) steps.push_back(clock.stepsAt(reading, kStep));
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(FrameClock, ALoopThatWaitsForTheNextStepFindsOneDueAndTheTimeAwayIsNotMadeUp)
{
    eng::FrameClock clock;
    EXPECT_EQ(clock.nextStepDue(7, kStep), 7) << "before the first frame: at once";
    double now = 7;
    int total = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const int steps = clock.stepsAt(now, kStep);
        EXPECT_EQ(steps, 1) << "frame " << frame;
        total += steps;
        const double due = clock.nextStepDue(now, kStep);
        EXPECT_GT(due, now);
        // A loop wakes on time or a little late, as sleeping threads do.
        now = due + 0.0005 * (frame % 3);
    }
    EXPECT_NEAR(now - 7, total * kStep, kStep);

    // Ten minutes in the background: the first frame back runs one step, as the first of all.
    clock.forget();
    EXPECT_EQ(clock.stepsAt(now + 600, kStep), 1);
    EXPECT_EQ(clock.stepsAt(now + 600 + kStep, kStep), 1);
}

} // namespace
