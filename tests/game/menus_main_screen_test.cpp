// The title screen: which picture a tap reaches, the video button's pause, the back key,
// the more-games offer after every build and the touch-release lines.
#include "Classes/Level_Screen.h"
#include "Classes/Main_screen.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/Settings.h"
#include "menus_support.h"

namespace {

using menus_test::frames;
using menus_test::MenusTest;

// Taps the title screen's pictures, presses the back key and reads the outcome from the recorded
// sounds, host calls, log lines and the running screen. Each test builds its own screen with
// showTitle; a global that matters, such as scale_view, is set before that call. Where a tap
// starts a switch, transitionStarts waits for it and transitionFrames plays it out, and only then
// is the next screen looked up.
class MainScreen : public MenusTest {
protected:
    Main_screen* showTitle() { return show<Main_screen>(Main_screen::createScene()); }
};

TEST_F(MainScreen, PlayWinsOverTheTitleWhereTheyOverlap)
{
    auto* screen = showTitle();
    ASSERT_NE(screen, nullptr);
    // Put the title right over the play button, so that the tap falls inside both.
    screen->title->setPosition(screen->play_btn->getPosition());
    // Read after the move, so that the equality further down shows the title stayed where the test
    // put it.
    const eng::Vec2 titleAt = screen->title->getPosition();

    h.tapNode(screen->play_btn);
    EXPECT_EQ(h.audio().countEffect("Particle_sound.mp3"), 1);
    EXPECT_EQ(h.audio().countEffect("Tap sound.mp3"), 0) << "the title must not react";
    // Stays false without any particle system; with several, the last in the child list decides.
    // Position and z-order have to be right on the same node.
    bool burst = false;
    for (const auto& child : screen->getChildren())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(child.get()))
            burst = p->getPosition() == screen->play_btn->getPosition() && p->getLocalZOrder() == 1000;
    EXPECT_TRUE(burst) << "a burst at the play button";

    ASSERT_TRUE(transitionStarts());
    // Steps into the switch by hand to look at the title on the way. These 30 frames are added
    // back when the length is checked.
    h.step(30);
    EXPECT_EQ(screen->title->getPosition(), titleAt) << "the title does not dance";
    EXPECT_NEAR(transitionFrames() + 30, frames(1.0f), 2);
    EXPECT_NE(running<Level_Screen>(), nullptr);
}

// Once play is tapped the screen is on its way out, so the video button must no longer reach the
// host.
TEST_F(MainScreen, PlayIgnoresFurtherTaps)
{
    auto* screen = showTitle();
    h.tapNode(screen->play_btn);
    h.tapNode(screen->video_btn);
    EXPECT_EQ(h.host().count("displayVideoAds"), 0);
}

TEST_F(MainScreen, VideoButtonRestsForEightTenthsOfASecond)
{
    auto* screen = showTitle();
    h.tapNode(screen->video_btn);
    EXPECT_EQ(h.host().count("displayVideoAds"), 1);
    EXPECT_TRUE(h.logged("Video_ad"));
    EXPECT_EQ(h.audio().countEffect("Tap sound.mp3"), 1);

    // At 0.5 s the button still rests, and at 0.5 + 0.4 = 0.9 s it answers again. The refused tap
    // must not restart the rest, or the button would stay silent until 1.3 s.
    h.stepSeconds(0.5f);
    h.tapNode(screen->video_btn);
    EXPECT_EQ(h.host().count("displayVideoAds"), 1);

    h.stepSeconds(0.4f);
    h.tapNode(screen->video_btn);
    EXPECT_EQ(h.host().count("displayVideoAds"), 2);
}

TEST_F(MainScreen, TitleDancesOnTheSpot)
{
    auto* screen = showTitle();
    const eng::Vec2 at = screen->title->getPosition();
    h.tapNode(screen->title);
    EXPECT_EQ(h.audio().countEffect("Tap sound.mp3"), 1);
    // One look in mid-dance and one after 3 s in all, when the title must be back at exactly its
    // old position and at scale 1.
    h.stepSeconds(1.0f);
    EXPECT_GT(screen->title->getPositionY(), at.y) << "hopping";
    h.stepSeconds(2.0f);
    EXPECT_EQ(screen->title->getPosition(), at);
    EXPECT_FLOAT_EQ(screen->title->getScaleX(), 1.0f);
    EXPECT_EQ(running<Main_screen>(), screen);
}

TEST_F(MainScreen, BackKeyAsksTheHostForTheExitDialogAndStays)
{
    auto* screen = showTitle();
    h.stepSeconds(1.0f);
    h.key(eng::KeyCode::Back);
    h.step();
    EXPECT_TRUE(h.logged("You pressed back button"));
    EXPECT_EQ(h.host().count("extiDialog"), 1);
    // Gives a late transition time to show itself before the same screen object is expected to be
    // still running.
    h.stepSeconds(2.0f);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(running<Main_screen>(), screen);
}

TEST_F(MainScreen, AsksForMoreGamesOneSecondAfterEveryBuild)
{
    showTitle();
    // Brackets the one second: nothing at 0.9 s, one call by 0.9 + 0.2 = 1.1 s.
    h.step(frames(0.9f));
    EXPECT_EQ(h.host().count("moreGames"), 0);
    h.step(frames(0.2f));
    EXPECT_EQ(h.host().count("moreGames"), 1);

    // To the level screen and home again: a new title screen asks again.
    h.tapNode(running<Main_screen>()->play_btn);
    // Both results are dropped here; the calls only play the switch through so that the level
    // screen is running.
    transitionStarts();
    transitionFrames();
    auto* level = running<Level_Screen>();
    ASSERT_NE(level, nullptr);
    h.stepSeconds(2.0f);
    // Taken just before going home, so the difference below belongs to the new title screen.
    const int before = h.host().count("moreGames");
    h.tapNode(level->home_btn);
    transitionStarts();
    transitionFrames(); // 1.5 s, longer than the title screen's second
    ASSERT_NE(running<Main_screen>(), nullptr);
    EXPECT_EQ(h.host().count("moreGames"), before + 1);
    // Three more seconds would reveal a request that repeats instead of being made once for each
    // build.
    h.stepSeconds(3.0f);
    EXPECT_EQ(h.host().count("moreGames"), before + 1);
}

TEST_F(MainScreen, EachTouchReleaseLogsTheRunningCount)
{
    showTitle();
    // Drops earlier lines, so the matches come from these two taps. The number in brackets goes up
    // by one with each release, starting at 1.
    h.clearLog();
    tapAt({300, 120});
    tapAt({700, 450});
    EXPECT_TRUE(h.logged("image_cloths_inmachine[1]->setPosition(Vec2(300,120));"));
    EXPECT_TRUE(h.logged("image_cloths_inmachine[2]->setPosition(Vec2(700,450));"));
}

TEST_F(MainScreen, SqueezedAtOnceWhenTheHostHasAnsweredBefore)
{
    // Has to be set before the screen is built. The squeeze then shows at once, on the height
    // only, and the host is not asked for getScaleLevel again.
    scale_view = 0.9f;
    auto* screen = showTitle();
    EXPECT_FLOAT_EQ(screen->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 0.9f);
    h.stepSeconds(2.0f);
    EXPECT_EQ(h.host().count("getScaleLevel"), 0);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 0.9f);
}

} // namespace
