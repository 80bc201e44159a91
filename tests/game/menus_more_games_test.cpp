// The more-games page: five pictures that each ask the host for a game, the way back, and its
// squeeze that goes away again.
#include "Classes/Level_Screen.h"
#include "Classes/MOREGAMES.h"
#include "menus_support.h"

namespace {

using menus_test::frames;
using menus_test::MenusTest;

// Taps the pictures and exits of the more-games page and checks the host calls, sounds and
// transitions that follow. Each test builds its own page with showPage, and scale_view is set
// before that call where the squeeze matters.
class MoreGames : public MenusTest {
public:
    MOREGAMES* showPage() { return show<MOREGAMES>(MOREGAMES::createScene()); }
};

TEST_F(MoreGames, EachPictureAsksTheHostForItsGameEveryTime)
{
    auto* page = showPage();
    ASSERT_NE(page, nullptr);
    const char* const methods[] = {"Game_1_clicked", "Game_2_clicked", "Game_3_clicked", "Game_4_clicked",
                                   "Game_5_clicked"};
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < MOREGAMES::GameCount; ++i) {
            h.tapNode(page->game_picture[i]);
            // Looks at all the counters after each tap, so a picture that asks for the wrong game
            // is caught too. In round 2 after the third picture, the first three stand at 2 and
            // the last two still at 1.
            for (int j = 0; j < MOREGAMES::GameCount; ++j)
                EXPECT_EQ(h.host().count(methods[j]), j <= i ? round : round - 1) << "after picture " << i + 1;
        }
    }
    // Two rounds of five pictures make 10, which leaves no room for any other host call.
    EXPECT_EQ(h.host().calls().size(), 10u);
    EXPECT_EQ(h.audio().calls().size(), 0u) << "no sound";
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(MoreGames, ATapBesideThePicturesDoesNothing)
{
    showPage();
    tapAt({1010, 10});
    h.step(3);
    EXPECT_EQ(h.host().calls().size(), 0u);
    EXPECT_FALSE(director().isInTransition());
}

TEST_F(MoreGames, SqueezeIsGoneOneAndAHalfSecondsAfterBuilding)
{
    scale_view = 0.9f;
    auto* page = showPage();
    h.step(frames(0.6f));
    EXPECT_FLOAT_EQ(page->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(page->getScaleY(), 0.9f);
    // Stepping the difference of two frame counts makes the total exactly frames(1.5f), without
    // adding up rounding errors.
    h.step(frames(1.5f) - frames(0.6f));
    EXPECT_FLOAT_EQ(page->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(page->getScaleX(), 1.0f);
    EXPECT_EQ(h.host().count("getScaleLevel"), 0) << "the page never asks the host";
}

TEST_F(MoreGames, BackButtonReturnsWithACrossFadeAndThePageLeavesHalfWay)
{
    auto* page = showPage();
    h.stepSeconds(2.0f);
    h.tapNode(page->back_btn);
    EXPECT_EQ(h.audio().countEffect("Tap sound.mp3"), 1);
    ASSERT_TRUE(transitionStarts());
    // 0.6 s lies inside the 1.5 s fade, so the page must already be parked far outside the screen
    // while the transition still runs. The same frames are added back to the measured length
    // below.
    h.step(frames(0.6f));
    EXPECT_EQ(page->getPosition(), eng::Vec2(12000, 12000));
    EXPECT_NEAR(transitionFrames() + frames(0.6f), frames(1.5f), 2);
    EXPECT_NE(running<Level_Screen>(), nullptr);
}

TEST_F(MoreGames, BackKeyReturnsWithAFade)
{
    showPage();
    h.key(eng::KeyCode::Back);
    ASSERT_TRUE(transitionStarts());
    // The key's fade lasts 1.0 s and the button's 1.5 s, though both end on the level screen.
    EXPECT_NEAR(transitionFrames(), frames(1.0f), 2);
    EXPECT_TRUE(h.logged("You pressed back button"));
    EXPECT_NE(running<Level_Screen>(), nullptr);
}

} // namespace
