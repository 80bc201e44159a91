// Tap-to-carry played clumsily: whatever the second tap falls on, the carried cloth lands or
// goes back as a release there would, and the next cloth is carried as ever.
#include <gtest/gtest.h>

#include <string>

#include "Classes/GameApplication.h"
#include "Classes/Level_Screen.h"
#include "PlayWithoutDragging.h"
#include "WashingPlay.h"

using namespace nodrag_test;

namespace {

struct ClumsyCase {
    const char* name;
    // What the second tap does, while cloth 2 (red) is carried; returns nothing.
    void (*second)(washing_test::WashingScreen& s);
    bool sorted;    // the cloth landed in its basket
    bool leaves;    // the screen is left for the level selection
    int releases = 1; // touch releases logged (a touch the background takes away has none)
};

void tapAt(washing_test::WashingScreen& s, eng::Vec2 at) { gametest::tap(s.h, at); }

const ClumsyCase clumsyCases[] = {
    {"empty floor", [](auto& s) { tapAt(s, s.viewOfDesign(560, 40)); }, false, false},
    {"the wrong basket", [](auto& s) { tapAt(s, spotInView(s.h, s.view, s.view->blue_basket_area)); }, false, false},
    {"the right basket", [](auto& s) { tapAt(s, spotInView(s.h, s.view, s.view->red_basket_area)); }, true, false},
    {"the camera button", [](auto& s) { tapAt(s, s.viewOf(s.view->camera_button)); }, false, false},
    {"the settings button", [](auto& s) { tapAt(s, s.viewOf(setting_clothwash->setting_btn)); }, false, false},
    {"another cloth", [](auto& s) { tapAt(s, spotInView(s.h, s.view, s.view->image_cloths_pile[1])); }, false, false},
    {"the cloth itself", [](auto& s) { tapAt(s, spotInView(s.h, s.view, s.view->image_cloths_pile[2])); }, false, false},
    {"the back key", [](auto& s) { s.h.key(eng::KeyCode::Back); s.h.step(); }, false, true},
    {"the background and back", [](auto& s) {
         s.h.background();
         s.h.step(30);
         s.h.foreground();
         s.h.step();
     }, false, false, 0},
};

} // namespace

class TapToCarry : public gametest::GameTest, public ::testing::WithParamInterface<ClumsyCase> {};

TEST_P(TapToCarry, TheSecondTapLetsGoAsAReleaseThereWould)
{
    const ClumsyCase& c = GetParam();
    GameApplication app;
    AidsFor aids(Way::EasyHands);
    washing_test::WashingScreen s;
    ClothWash_view* v = s.view;
    s.h.step(70); // the back key is on after a second

    // Cloth 1 lies over cloth 2; cloth 2 is picked where cloth 1 leaves it uncovered.
    const eng::Vec2 cloth2 = spotInView(s.h, v, v->image_cloths_pile[2]);
    gametest::tap(s.h, cloth2);
    ASSERT_TRUE(v->carrying());
    EXPECT_EQ(v->selected_cloth, 2);
    EXPECT_EQ(s.h.audio().countEffect("Button_press.m4a"), 1) << "the pick-up's sound";
    EXPECT_EQ(s.pointersShown(), std::vector<int>({3})) << "the red basket's pointer, as a touch-down gives";
    EXPECT_EQ(s.h.countLogged("image_cloths_inmachine["), 0) << "no release yet";
    // The cloth follows the mouse.
    const eng::Vec2 over = s.viewOfDesign(500, 400);
    s.h.pointerMove(over.x, over.y);
    s.h.step();
    EXPECT_EQ(s.viewOf(v->image_drag_cloth[2]), over);

    c.second(s);
    s.h.step(2);
    EXPECT_FALSE(v->carrying()) << c.name;
    EXPECT_FALSE(eng::Director::getInstance().getEventDispatcher().isCarryingOnTap());
    EXPECT_EQ(s.h.countLogged("image_cloths_inmachine["), c.releases) << c.name << ": as a release there would";
    EXPECT_EQ(v->sorted_count, c.sorted ? 1 : 0) << c.name;
    EXPECT_EQ(v->cloth_in_pile[2], !c.sorted) << c.name;
    EXPECT_EQ(v->image_cloths_pile[2]->isVisible(), !c.sorted) << c.name;
    EXPECT_EQ(s.h.audio().countEffect("camera_Click.wav"), 0) << c.name << ": a release presses no button";
    EXPECT_EQ(s.h.audio().countEffect("Button_press.m4a"), 1) << c.name << ": nothing else was picked";
    if (c.leaves) {
        s.h.stepSeconds(1.1f);
        EXPECT_NE(gametest::runningScreen<Level_Screen>(), nullptr);
        return;
    }

    // Nothing hangs: cloth 1 is carried to its basket by two taps.
    s.h.stepSeconds(1.1f);
    gametest::tap(s.h, spotInView(s.h, v, v->image_cloths_pile[1]));
    ASSERT_TRUE(v->carrying()) << c.name;
    gametest::tap(s.h, spotInView(s.h, v, v->blue_basket_area));
    s.h.step();
    EXPECT_FALSE(v->carrying());
    EXPECT_FALSE(v->cloth_in_pile[1]) << c.name;
    EXPECT_EQ(v->sorted_count, c.sorted ? 2 : 1) << c.name;
    EXPECT_EQ(s.h.countLogged("image_cloths_inmachine["), c.releases + 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Clumsy, TapToCarry, ::testing::ValuesIn(clumsyCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// A drag with tap-to-carry on is a drag: the release lets go at once.
TEST_F(TapToCarry, ADragStillDrops)
{
    AidsFor aids(Way::EasyHands);
    washing_test::WashingScreen s;
    s.carry(s.viewOf(s.view->image_cloths_pile[1]), spotInView(s.h, s.view, s.view->blue_basket_area));
    EXPECT_FALSE(s.view->carrying());
    EXPECT_EQ(s.view->sorted_count, 1);
}
