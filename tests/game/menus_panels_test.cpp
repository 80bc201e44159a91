// The two fold-out settings panels: fanning out and folding back, the one-second lock, the
// sound switch, and the buttons that leave the screen or call the host.
#include <cmath>
#include <ostream>

#include "Classes/Baby_setting_panel.h"
#include "Classes/Level_Screen.h"
#include "Classes/Setting_Playarea.h"
#include "menus_support.h"

namespace {

using menus_test::frames;
using menus_test::MenusTest;

// Opens and folds both settings panels through setting_btn and checks where the item_menus buttons
// stand, how far the toggle has turned, which presses the lock refuses, and what reaches the sound
// and the host. The in-play panel fans out by the global setting_panel_open_mode, set before it is
// built, while the title screen's panel must ignore it. Both openPanel helpers wait 1.4 s, longer
// than the last button's 1.3 s and the one-second lock, so that the next tap counts.
constexpr const char* Tap = "Tap sound.mp3";

void expectNear(eng::Vec2 actual, eng::Vec2 expected, float tolerance = 0.05f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The yes-or-no counterpart of expectNear, for checking that a button has not arrived yet.
bool near(eng::Vec2 a, eng::Vec2 b, float tolerance = 0.05f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// When each fanned button settles after a toggle press: 0.5 s plus 0.2 s per place.
float settleTime(int index) { return 0.5f + 0.2f * static_cast<float>(index - 1); }

// ---- the in-play panel ------------------------------------------------------------------

struct FanCase {
    // Put into setting_panel_open_mode before the panel is built.
    int mode;
    eng::Vec2 unit; // the direction of the fan in design units
};

void PrintTo(const FanCase& c, std::ostream* os)
{
    *os << "mode " << c.mode << ", towards (" << c.unit.x << ", " << c.unit.y << ")";
}
const FanCase fanCases[] = {
    {1, {0, -1}}, // down
    {2, {0, +1}}, // up
    {3, {+1, 0}}, // right
    {4, {-1, 0}}, // left
    {0, {0, 0}},  // nothing moves
};

class PlayareaFan : public MenusTest, public ::testing::WithParamInterface<FanCase> {};

TEST_P(PlayareaFan, FansOutAlongItsDirectionAndFoldsBackToTheStart)
{
    const FanCase c = GetParam();
    setting_panel_open_mode = c.mode;
    auto* panel = show<Setting_Playarea>(Setting_Playarea::createScene());
    ASSERT_NE(panel, nullptr);
    const eng::Vec2 stack{100, 100};
    for (int i = 1; i <= 5; ++i) expectNear(panel->item_menus[i]->getPosition(), stack);

    h.tapNode(panel->setting_btn);
    EXPECT_TRUE(panel->is_panel_open);
    // Each button arrives at 120 design units per place, the later ones later.
    int elapsed = 0;
    for (int i = 1; i <= 5; ++i) {
        const eng::Vec2 target = stack + c.unit * (120.0f * static_cast<float>(i - 1));
        const int arrival = frames(settleTime(i));
        // Button 1 in each mode, and all five in mode 0, have the stack itself as target. They are
        // there from the start, so the check for settling too early would fail on them.
        if (target != stack) {
            // elapsed holds the frames already stepped since the press, so each step is only the
            // missing part. The looks are 3 frames before and 2 frames after the arrival; this
            // needs the 0.2 s between two buttons to be longer than those five frames.
            h.step(arrival - 3 - elapsed);
            elapsed = arrival - 3;
            EXPECT_FALSE(near(panel->item_menus[i]->getPosition(), target)) << "button " << i << " settled early";
        }
        h.step(arrival + 2 - elapsed);
        elapsed = arrival + 2;
        SCOPED_TRACE(i);
        expectNear(panel->item_menus[i]->getPosition(), target);
    }
    EXPECT_NEAR(panel->setting_btn->getRotation(), 180.0f, 0.01f);

    // The loop ended about 1.3 s after the first press, so the one-second lock is over and this
    // press counts. The toggle then turns back to 0, unlike the one on the title screen's panel.
    h.tapNode(panel->setting_btn);
    EXPECT_FALSE(panel->is_panel_open);
    h.stepSeconds(1.4f);
    for (int i = 1; i <= 5; ++i) expectNear(panel->item_menus[i]->getPosition(), stack);
    EXPECT_NEAR(panel->setting_btn->getRotation(), 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(EachOpenMode, PlayareaFan, ::testing::ValuesIn(fanCases),
                         [](const auto& info) { return "mode" + std::to_string(info.param.mode); });

class PlayareaPanel : public MenusTest {
protected:
    // An in-play panel fanning out to the right, opened and settled.
    Setting_Playarea* openPanel()
    {
        setting_panel_open_mode = 3;
        auto* panel = show<Setting_Playarea>(Setting_Playarea::createScene());
        h.tapNode(panel->setting_btn);
        h.stepSeconds(1.4f);
        return panel;
    }
};

// The first half tests the lock with the toggle and the second half with two different buttons,
// since one press must lock them all.
TEST_F(PlayareaPanel, EveryPressLocksAllButtonsForOneSecond)
{
    setting_panel_open_mode = 3;
    auto* panel = show<Setting_Playarea>(Setting_Playarea::createScene());
    h.tapNode(panel->setting_btn);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(panel->item_menus[i]->isEnabled()) << i;

    // 0.5 s is inside the lock and 0.5 + 0.6 = 1.1 s is past it. Had the refused press started a
    // new second, the buttons would still be disabled at 1.1 s.
    h.stepSeconds(0.5f);
    h.tapNode(panel->setting_btn);
    EXPECT_TRUE(panel->is_panel_open) << "a press within the second must be ignored";
    EXPECT_EQ(h.audio().countEffect(Tap), 1);

    h.stepSeconds(0.6f);
    for (int i = 1; i <= 5; ++i) EXPECT_TRUE(panel->item_menus[i]->isEnabled()) << i;

    // A press of another button locks the share button too.
    h.tapNode(panel->more_btn);
    EXPECT_EQ(h.host().count("moreGames"), 1);
    // The same bracket for the lock that more_btn started: refused at 0.3 s, accepted at 0.3 + 0.8
    // = 1.1 s.
    h.stepSeconds(0.3f);
    h.tapNode(panel->share_btn);
    EXPECT_EQ(h.host().count("shareApp"), 0);
    h.stepSeconds(0.8f);
    h.tapNode(panel->share_btn);
    EXPECT_EQ(h.host().count("shareApp"), 1);
}

TEST_F(PlayareaPanel, HostPressOfTheToggleIgnoresTheLock)
{
    auto* panel = openPanel();
    h.tapNode(panel->more_btn); // the buttons are locked now
    // Calls the handler directly, without a touch, so the disabled buttons do not stand in its
    // way. Two calls with no frame in between must fold the panel and open it again.
    panel->panel_clicked(panel->setting_btn);
    EXPECT_FALSE(panel->is_panel_open);
    panel->panel_clicked(panel->setting_btn);
    EXPECT_TRUE(panel->is_panel_open);
}

TEST_F(PlayareaPanel, SoundOffSilencesEverythingAndSoundOnIsHeardOnce)
{
    auto* panel = openPanel();
    auto& audio = h.audio();
    EXPECT_EQ(pictureOf(panel->sound_btn->getNormalImage()), "Setting_Sound-On.png");
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    // Effects and music have different volumes while the sound is on, 1.0 and 0.5. Switching on
    // again has to bring back each of them, not one common value.
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.5f);

    const int heardBefore = heard(Tap);
    h.tapNode(panel->sound_btn);
    EXPECT_EQ(music, 0);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(pictureOf(panel->sound_btn->getNormalImage()), "Setting_Sound-Off.png");
    EXPECT_EQ(pictureOf(panel->sound_btn->getSelectedImage()), "Setting_Sound-Off.png");
    EXPECT_EQ(heard(Tap), heardBefore + 1) << "the tap sounds before the sound goes off";

    // Waits out the lock started by the first press; otherwise the second one would be refused.
    h.stepSeconds(1.1f);
    // Plays and heard plays are counted apart, because switching on plays the tap twice while only
    // one of the two may be heard.
    const int playedBefore = audio.countEffect(Tap);
    h.tapNode(panel->sound_btn);
    EXPECT_EQ(music, 1);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(pictureOf(panel->sound_btn->getNormalImage()), "Setting_Sound-On.png");
    EXPECT_EQ(pictureOf(panel->sound_btn->getSelectedImage()), "Setting_Sound-On.png");
    EXPECT_EQ(audio.countEffect(Tap), playedBefore + 2);
    EXPECT_EQ(heard(Tap), heardBefore + 2) << "switching on, the tap is heard once";
}

TEST_F(PlayareaPanel, BuiltWhileSoundIsOffStartsSilent)
{
    // Set before the panel is built, which has to take over the silent state with its picture
    // instead of putting the volumes back to 1.0 and 0.5.
    music = 0;
    auto* panel = show<Setting_Playarea>(Setting_Playarea::createScene());
    EXPECT_EQ(pictureOf(panel->sound_btn->getNormalImage()), "Setting_Sound-Off.png");
    EXPECT_FLOAT_EQ(h.audio().getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(h.audio().getBackgroundMusicVolume(), 0.0f);
}

TEST_F(PlayareaPanel, HomeLeavesOnlyAfterItsPulseThroughAShortWipe)
{
    auto* panel = openPanel();
    h.tapNode(panel->home_btn);
    // Stops three frames short of the 0.4 s pulse, when the panel must still be the running
    // screen. The wipe that follows is measured on its own, as 0.3 s.
    h.step(frames(0.4f) - 3);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_NE(running<Setting_Playarea>(), nullptr);

    ASSERT_TRUE(transitionStarts(6));
    EXPECT_NEAR(transitionFrames(), frames(0.3f), 2);
    EXPECT_NE(running<Level_Screen>(), nullptr);
}

TEST_F(PlayareaPanel, MoreGamesAndShareCallTheHostAtOnce)
{
    auto* panel = openPanel();
    const float s = panel->more_btn->getScaleX();
    h.tapNode(panel->more_btn);
    EXPECT_EQ(h.host().count("moreGames"), 1);
    h.step();
    // One frame after the call the scale is off its resting value, so the call did not wait for
    // the pulse to finish. The home button is the opposite case and leaves only after its pulse.
    EXPECT_NE(panel->more_btn->getScaleX(), s) << "the host is called while the button still pulses";

    h.stepSeconds(1.1f);
    h.tapNode(panel->share_btn);
    EXPECT_EQ(h.host().count("shareApp"), 1);
    h.step();
    EXPECT_NE(panel->share_btn->getScaleX(), s);
    // Lets the pulse run out, to catch a second call made at its end.
    h.stepSeconds(1.0f);
    EXPECT_EQ(h.host().count("shareApp"), 1);
    EXPECT_EQ(h.host().count("moreGames"), 1);
}

// ---- the title screen's panel -----------------------------------------------------------

class BabyPanel : public MenusTest {
protected:
    Baby_setting_panel* openPanel()
    {
        auto* panel = show<Baby_setting_panel>(Baby_setting_panel::createScene());
        h.tapNode(panel->setting_btn);
        h.stepSeconds(1.4f);
        return panel;
    }
};

TEST_F(BabyPanel, FansOutToTheLeftWhateverTheGlobalModeAndTurnsOneWay)
{
    setting_panel_open_mode = 3; // the in-play panels' setting: never this panel's
    auto* panel = show<Baby_setting_panel>(Baby_setting_panel::createScene());
    const eng::Vec2 stack{940, 100};
    for (int i = 1; i <= 5; ++i) expectNear(panel->item_menus[i]->getPosition(), stack);

    h.tapNode(panel->setting_btn);
    // The last button settles at 0.5 + 0.2 * 4 = 1.3 s, and two more frames allow for rounding.
    // Button 5 then stands at 940 - 480 = 460.
    h.step(frames(1.3f) + 2);
    for (int i = 1; i <= 5; ++i)
        expectNear(panel->item_menus[i]->getPosition(), stack - eng::Vec2(120.0f * static_cast<float>(i - 1), 0));
    EXPECT_NEAR(panel->setting_btn->getRotation(), -180.0f, 0.01f);

    h.tapNode(panel->setting_btn);
    h.stepSeconds(1.4f);
    for (int i = 1; i <= 5; ++i) expectNear(panel->item_menus[i]->getPosition(), stack);
    EXPECT_NEAR(panel->setting_btn->getRotation(), -360.0f, 0.01f) << "a whole turn, the same way twice";
}

TEST_F(BabyPanel, RateUsAndMoreGamesLogAndCallTheHostAtOnce)
{
    auto* panel = openPanel();
    h.tapNode(panel->rate_btn);
    EXPECT_TRUE(h.logged("RATE US"));
    EXPECT_EQ(h.host().count("rateUs"), 1);
    h.step();
    EXPECT_NE(panel->rate_btn->getScaleX(), 1.0f) << "still pulsing";

    h.stepSeconds(1.1f);
    h.tapNode(panel->more_btn);
    EXPECT_TRUE(h.logged("More_games"));
    EXPECT_EQ(h.host().count("moreGames"), 1);
    // The rate button's pulse is long over by now, so the count also shows that its end brought no
    // second call.
    EXPECT_EQ(h.host().count("rateUs"), 1);
}

TEST_F(BabyPanel, SharePlaysTheTapTwiceAndCallsTheHostOnce)
{
    auto* panel = openPanel();
    // A starting count, so that sounds played while the panel was opened do not matter. The tap is
    // then played twice, but the second play must not bring a second shareApp.
    const int taps = h.audio().countEffect(Tap);
    h.tapNode(panel->share_btn);
    h.stepSeconds(1.0f);
    EXPECT_EQ(h.audio().countEffect(Tap), taps + 2);
    EXPECT_EQ(h.host().count("shareApp"), 1);
}

} // namespace
