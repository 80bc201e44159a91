// The level selection screen: which activities open, the rating lock on the drying picture,
// the reward burst, and the ways out.
#include <functional>
#include <ostream>

#include "Classes/ClothWash_view.h"
#include "Classes/Cloth_dry.h"
#include "Classes/Ironing_view.h"
#include "Classes/Level_Screen.h"
#include "Classes/MOREGAMES.h"
#include "Classes/Main_screen.h"
#include "Classes/Rate_Us_Popup_screen.h"
#include "engine/scene/ParticleSystem.h"
#include "menus_support.h"

namespace {

using menus_test::frames;
using menus_test::MenusTest;

// Builds the level selection screen for a given Level_no, taps its pictures and buttons, and
// checks opacity, popups, sounds, log lines, host calls and the transition that follows. Each test
// starts with showLevels, so the slide-in is over before positions are read or tapped. The
// parameterised tests run one body over a table of cases, and the small-window fixture repeats the
// setup at another size. A test that needs a certain Level_no sets this global before calling
// showLevels.
class LevelScreen : public MenusTest {
protected:
    using MenusTest::MenusTest;

    // The level screen with its pictures slid into place.
    Level_Screen* showLevels()
    {
        auto* screen = show<Level_Screen>(Level_Screen::createScene());
        h.stepSeconds(2.5f);
        return screen;
    }

    // Finds the popups by their dynamic type among the direct children, so one nested deeper would
    // not be counted. A popup at another z-order than 10000 fails the running test but is still
    // counted.
    int popupsOn(Level_Screen* screen)
    {
        int n = 0;
        for (const auto& child : screen->getChildren())
            if (dynamic_cast<Rate_Us_Popup_screen*>(child.get())) {
                EXPECT_EQ(child->getLocalZOrder(), 10000);
                ++n;
            }
        return n;
    }

    // Gives the popup that stands last in the child list, or null when there is none. A cancelled
    // popup can still be a child, so the first match would not do for pressing the buttons of the
    // newest one.
    Rate_Us_Popup_screen* lastPopupOn(Level_Screen* screen)
    {
        Rate_Us_Popup_screen* last = nullptr;
        for (const auto& child : screen->getChildren())
            if (auto* popup = dynamic_cast<Rate_Us_Popup_screen*>(child.get())) last = popup;
        return last;
    }

    // After a switch was asked for: its transition's length in frames, and the new screen.
    template <class T>
    void expectSwitchTo(float seconds)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the two checks
        // below are then skipped.
        ASSERT_TRUE(transitionStarts());
        // Counting the frames also plays the transition to its end, so this has to come before
        // asking which screen is running.
        EXPECT_NEAR(transitionFrames(), frames(seconds), 2);
        EXPECT_NE(running<T>(), nullptr);
    }
};

struct OpeningCase {
    int levelNo;
    bool dryingOpen, ironingOpen;
};
// GoogleTest finds this through the namespace of OpeningCase and uses it to name the failing case
// in words instead of raw bytes.
void PrintTo(const OpeningCase& c, std::ostream* os)
{
    *os << "Level_no " << c.levelNo << ": drying " << (c.dryingOpen ? "open" : "dimmed") << ", ironing "
        << (c.ironingOpen ? "open" : "dimmed");
}

// Drying opens from 2 and ironing from 3, while 0 and 1 expect the same screen. Each row checks
// one side of these two steps.
const OpeningCase openingCases[] = {
    {0, false, false}, // first run: only washing
    {1, false, false},
    {2, true, false},  // after a wash
    {3, true, true},   // after drying
};

class LevelOpening : public LevelScreen, public ::testing::WithParamInterface<OpeningCase> {};

// Ironing is tapped first because an open ironing picture leaves the screen. With Level_no 3 the
// test ends there, so the drying checks further down run for 0, 1 and 2.
TEST_P(LevelOpening, DimmedPicturesRefuseTapsAndOpenOnesAct)
{
    const OpeningCase c = GetParam();
    Level_no = c.levelNo;
    auto* screen = showLevels();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->wash_view->getOpacity(), 255);
    EXPECT_EQ(screen->dry_view->getOpacity(), c.dryingOpen ? 255 : 150);
    EXPECT_EQ(screen->ironing_view->getOpacity(), c.ironingOpen ? 255 : 150);
    // The log line has to be there for Level_no 3 and has to be absent for the other cases.
    EXPECT_EQ(h.logged("LEVEL_NO:-3"), c.ironingOpen);
    EXPECT_EQ(screen->lock->getPosition(), screen->dry_view->getPosition()) << "the lock sits on the drying picture";

    h.tapNode(screen->ironing_view);
    if (c.ironingOpen) {
        expectSwitchTo<Ironing_view>(1.5f);
        return;
    }
    h.step(3);
    EXPECT_FALSE(director().isInTransition());

    // Only Level_no 2 gets here with drying open: one popup and one more tap sound, but no
    // transition. For 0 and 1 the tap must change neither number.
    const int taps = h.audio().countEffect("Tap sound.mp3");
    h.tapNode(screen->dry_view);
    h.step(3);
    EXPECT_FALSE(director().isInTransition()) << "not rated yet: never the drying activity";
    EXPECT_EQ(popupsOn(screen), c.dryingOpen ? 1 : 0);
    EXPECT_EQ(h.audio().countEffect("Tap sound.mp3"), taps + (c.dryingOpen ? 1 : 0));
}

// Gives names such as Level_no2. GoogleTest needs them unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(ByLevelNo, LevelOpening, ::testing::ValuesIn(openingCases),
                         [](const auto& info) { return "Level_no" + std::to_string(info.param.levelNo); });

TEST_F(LevelScreen, WashingStartsWithABurstOverItsPicture)
{
    auto* screen = showLevels();
    // Copied before the tap, because the picture hops afterwards and both the burst and the hop
    // are measured against its resting place.
    const eng::Vec2 at = screen->wash_view->getPosition();
    h.tapNode(screen->wash_view);
    ASSERT_NE(screen->particle_effect, nullptr);
    EXPECT_EQ(screen->particle_effect->getPosition(), at);
    EXPECT_EQ(screen->particle_effect->getLocalZOrder(), 1000);
    EXPECT_EQ(h.audio().countEffect("spa_glitter.mp3"), 1);
    ASSERT_TRUE(transitionStarts());
    h.step(15);
    EXPECT_GT(screen->wash_view->getPositionY(), at.y) << "the picture hops";
    // The 15 frames stepped above already belong to the transition, so they are added to the rest
    // counted here.
    EXPECT_NEAR(transitionFrames() + 15, frames(1.5f), 2);
    EXPECT_NE(running<ClothWash_view>(), nullptr);
}

// Cancelling does not count as rating: the next tap brings a second popup instead of the activity.
// The cancelled one stays among the children, which is why the count goes from 1 to 2.
TEST_F(LevelScreen, RatingUnlocksTheDryingPictureAtOnce)
{
    Level_no = 2;
    auto* screen = showLevels();
    h.tapNode(screen->dry_view);
    ASSERT_EQ(popupsOn(screen), 1);

    // Cancel, and the next tap opens a further popup.
    h.tapNode(lastPopupOn(screen)->cancel_btn);
    h.tapNode(screen->dry_view);
    ASSERT_EQ(popupsOn(screen), 2);
    EXPECT_FALSE(director().isInTransition());

    h.tapNode(lastPopupOn(screen)->rate_btn);
    EXPECT_EQ(screen->lock->getPosition(), eng::Vec2(2000, 2000)) << "the lock leaves in the same frame";
    EXPECT_EQ(get_rateus_item, 2);

    h.stepSeconds(1.1f); // the popup moves away
    h.tapNode(screen->dry_view);
    // Still 2: once rated, the picture starts the switch instead of adding a third popup.
    EXPECT_EQ(popupsOn(screen), 2);
    expectSwitchTo<Cloth_dry>(1.5f);
}

// One exit of the screen: act performs it, arrived is asked after the transition has played out,
// and seconds is the length that transition should have. Both functions take the fixture as an
// argument because the table is built outside any test.
struct WayOut {
    const char* name;
    std::function<void(LevelScreen&, Level_Screen*)> act;
    std::function<bool(LevelScreen&)> arrived;
    float seconds;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class LevelWayOut : public LevelScreen, public ::testing::WithParamInterface<WayOut> {};

TEST_P(LevelWayOut, LeadsToItsScreen)
{
    const WayOut& w = GetParam();
    auto* screen = showLevels();
    w.act(*this, screen);
    ASSERT_TRUE(transitionStarts());
    EXPECT_NEAR(transitionFrames(), frames(w.seconds), 2);
    EXPECT_TRUE(w.arrived(*this));
}

// The home button and the back key both lead to Main_screen but differ in length, 1.5 s against
// 1.0 s, and the key must also leave its log line.
INSTANTIATE_TEST_SUITE_P(
    Each, LevelWayOut,
    ::testing::Values(
        WayOut{"NextArrow", [](LevelScreen& t, Level_Screen* s) { t.h.tapNode(s->next_arrow); },
               [](LevelScreen& t) { return t.running<MOREGAMES>() != nullptr; }, 1.0f},
        WayOut{"HomeButton", [](LevelScreen& t, Level_Screen* s) { t.h.tapNode(s->home_btn); },
               [](LevelScreen& t) { return t.running<Main_screen>() != nullptr; }, 1.5f},
        WayOut{"BackKey", [](LevelScreen& t, Level_Screen*) { t.h.key(eng::KeyCode::Back); },
               [](LevelScreen& t) { return t.running<Main_screen>() != nullptr && t.h.logged("You pressed back button"); },
               1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelScreen, AsksForAFullScreenAdvertisementWhenBuilt)
{
    showLevels();
    EXPECT_EQ(h.host().count("AppLovin_FullAd"), 1);
}

// On a small window every position already carries (sx, sy); the burst must sit on the
// picture, not be scaled there a second time.
class SmallWindowLevelScreen : public LevelScreen {
protected:
    // Static, because the base constructor needs the options before this object's own part exists.
    static eng::testing::Headless::Options small()
    {
        eng::testing::Headless::Options o;
        o.frame = {480, 320};
        return o;
    }
    SmallWindowLevelScreen() : LevelScreen(small()) {}
};

TEST_F(SmallWindowLevelScreen, BurstSitsOnTheTappedPicture)
{
    auto* screen = showLevels();
    // sx is 0.46875 and sy about 0.4167, so the picture at design point (281, 566) stands near
    // (131.7, 235.8) in the window.
    const float sx = 480.0f / 1024, sy = 320.0f / 768;
    EXPECT_NEAR(screen->wash_view->getPositionX(), 281 * sx, 0.05f);
    EXPECT_NEAR(screen->wash_view->getPositionY(), 566 * sy, 0.05f);
    h.tapNode(screen->wash_view);
    ASSERT_NE(screen->particle_effect, nullptr);
    // Scaled a second time, x would come out near 61.7 instead of 131.7, far outside the
    // tolerance. Only the size of the burst takes sx and sy, as the last two checks require.
    EXPECT_NEAR(screen->particle_effect->getPositionX(), 281 * sx, 0.05f);
    EXPECT_NEAR(screen->particle_effect->getPositionY(), 566 * sy, 0.05f);
    EXPECT_FLOAT_EQ(screen->particle_effect->getScaleX(), sx);
    EXPECT_FLOAT_EQ(screen->particle_effect->getScaleY(), sy);
}

} // namespace
