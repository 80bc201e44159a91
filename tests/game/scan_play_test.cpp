// One-switch play: the ring steps on by itself at the parent's pace, and stands still, unseen,
// while an animation the child must watch holds the input.
#include <gtest/gtest.h>

#include "Classes/ClothWash_view.h"
#include "PlayWithoutDragging.h"
#include "WashingPlay.h"

using namespace nodrag_test;

namespace {

// Frames until the ring leaves what it shows now (at most `limit`).
int framesUntilTheRingMoves(eng::testing::Headless& h, ActivityLayer* view, int limit)
{
    eng::Node* was = view->highlight.current();
    for (int frame = 1; frame <= limit; ++frame) {
        h.step();
        if (view->highlight.current() != was)
            return frame;
    }
    return limit + 1;
}

} // namespace

class ScanPlay : public gametest::GameTest, public ::testing::WithParamInterface<float> {};

TEST_P(ScanPlay, TheRingStepsAtTheParentsPaceAndWaitsWhileTheCharacterPlays)
{
    const float seconds = GetParam();
    const int frames = static_cast<int>(seconds * 60 + 0.5f);
    AidsFor aids(Way::Switch);
    play_aids.scanSeconds = seconds;
    washing_test::WashingScreen s;
    ClothWash_view* v = s.view;
    s.h.step(2);
    ASSERT_NE(v->highlight.ring(), nullptr) << "with one switch the ring shows from the start";
    EXPECT_TRUE(v->highlight.ring()->isVisible());
    EXPECT_EQ(v->highlight.current(), v->image_cloths_pile[1]) << "it starts on what the hand pointer shows";
    // Each step after the first comes a whole pause after the one before.
    framesUntilTheRingMoves(s.h, v, 2 * frames);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(framesUntilTheRingMoves(s.h, v, 2 * frames), frames) << "step " << i;

    // All sorted and one cloth thrown into the machine with the switch, each time at once on
    // what the ring shows when it has come to the next thing (the hand pointer's): the throw
    // holds the input for 1.2 s, and the ring neither shows nor steps meanwhile.
    auto pressTwice = [&] {
        for (int i = 0; i < 2; ++i) {
            s.h.key(eng::KeyCode::Choose);
            s.h.step(3);
        }
    };
    for (int k = 1; k <= 10; ++k)
        pressTwice();
    EXPECT_EQ(v->sorted_count, 10);
    s.h.stepSeconds(1.1f);
    pressTwice();
    s.h.stepSeconds(0.25f); // the throw has started
    EXPECT_EQ(v->cloth_goes_machine, 1);
    ASSERT_FALSE(washing_test::inputOn());
    eng::Node* during = v->highlight.current();
    int shown = 0;
    while (!washing_test::inputOn()) {
        s.h.step();
        shown += v->highlight.ring()->isVisible();
        EXPECT_EQ(v->highlight.current(), during);
    }
    EXPECT_EQ(shown, 0) << "unseen while the character throws";
    EXPECT_EQ(v->highlight.current(), v->image_cloths_inbasket[4]) << "on what the hand pointer shows next";
    // A whole pause from the frame after the one the input is back in.
    EXPECT_EQ(framesUntilTheRingMoves(s.h, v, 2 * frames), frames) << "a whole pause before the first step";
    EXPECT_TRUE(v->highlight.ring()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Paces, ScanPlay, ::testing::Values(1.5f, 3.0f));
