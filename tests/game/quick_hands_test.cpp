// Quick or clumsy hands: a home button and a back key pressed close together, a child acting
// before a late pointer shows, the app leaving in the middle of a drag, a second finger on the
// camera, and buttons drawn over one another. Whatever the hands do, one press gives one
// switch, a pointer only points at what is still to do, nothing carried is left in mid-air,
// and a touch goes to the one thing drawn on top whose picture is under the finger.
#include <functional>
#include <string>
#include <vector>

#include "Classes/GameApplication.h"
#include "Classes/Level_Screen.h"
#include "DryingPlay.h"
#include "IroningPlay.h"
#include "WashingPlay.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"

namespace {

using eng::Vec2;
using Pointers = std::vector<int>;
using gametest::inputOn;

using gametest::viewOfDesignPoint;

// A second finger (id 1) down at `at` (view pixels), delivered at the next frame.
void secondFingerDown(Vec2 at)
{
    eng::InputEvent e;
    e.type = eng::InputEvent::Type::TouchDown;
    e.id = 1;
    e.location = at;
    eng::Director::getInstance().queueEvent(e);
}

// ---- one press, one switch -------------------------------------------------------------------

enum class Activity { Washing, Drying, Ironing };

struct LeaveCase {
    const char* name;
    Activity activity;
    bool homeFirst;
    float gap; // seconds between the home button's release and the back key, or back and home
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeavingOnce : public ::testing::TestWithParam<LeaveCase> {
protected:
    template <class Screen>
    void play(Screen& s, Setting_Playarea* panel)
    {
        const LeaveCase& c = GetParam();
        eng::testing::Headless& h = s.h;
        panel->panel_clicked(panel->setting_btn);
        h.stepSeconds(1.5f); // fanned out, and the panel's lock over
        const int ads = h.host().count("AppLovin_FullAd");
        const Vec2 home = gametest::viewOf(h, panel->home_btn);

        const std::function<void()> pressHome = [&] { gametest::tap(h, home); };
        const std::function<void()> pressBack = [&] {
            h.key(eng::KeyCode::Back);
            h.step();
        };
        (c.homeFirst ? pressHome : pressBack)();
        h.stepSeconds(c.gap);
        (c.homeFirst ? pressBack : pressHome)();

        h.stepSeconds(2.0f);
        Level_Screen* level = gametest::runningScreen<Level_Screen>();
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(eng::Director::getInstance().isInTransition());
        EXPECT_EQ(h.host().count("AppLovin_FullAd"), ads + 1) << "one level screen built";
        // And no second switch follows.
        h.stepSeconds(2.0f);
        EXPECT_EQ(gametest::runningScreen<Level_Screen>(), level);
        EXPECT_EQ(h.host().count("AppLovin_FullAd"), ads + 1);
    }
};

TEST_P(LeavingOnce, HomeAndBackTogetherSwitchOnceAndAskForOneAd)
{
    switch (GetParam().activity) {
    case Activity::Washing: {
        washing_test::WashingScreen s;
        play(s, setting_clothwash);
        break;
    }
    case Activity::Drying: {
        drying_test::DryingScreen s;
        play(s, setting_Dry);
        break;
    }
    case Activity::Ironing: {
        ironing_test::IroningScreen s;
        play(s, setting_Ironing);
        break;
    }
    }
}

const LeaveCase leaveCases[] = {
    {"WashingHomeThenBackAtOnce", Activity::Washing, true, 0.0f},
    {"WashingHomeThenBackMidPulse", Activity::Washing, true, 0.2f},
    {"WashingHomeThenBackAtPulseEnd", Activity::Washing, true, 0.35f},
    {"WashingBackThenHome", Activity::Washing, false, 0.0f},
    {"DryingHomeThenBackMidPulse", Activity::Drying, true, 0.2f},
    {"IroningHomeThenBackMidPulse", Activity::Ironing, true, 0.2f},
    {"IroningBackThenHome", Activity::Ironing, false, 0.1f},
};
INSTANTIATE_TEST_SUITE_P(Activities, LeavingOnce, ::testing::ValuesIn(leaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a late pointer points only at what is still to do ---------------------------------------

TEST(WashingPointers, AStepDoneBeforeItsPointerShowsLeavesNoPointerBehind)
{
    washing_test::WashingScreen s;
    ClothWash_view* v = s.view;
    s.sortAll();
    s.loadAll();

    // The powder poured; input is back at 1.2 s and the child takes the bottle at once.
    s.carry(s.viewOf(v->powder), s.viewOf(v->machine_target));
    const uint64_t poured = s.h.frame();
    s.stepUntil(poured, 1.3f);
    ASSERT_TRUE(inputOn());
    s.carry(s.viewOf(v->liquid), s.viewOf(v->machine_target));
    const uint64_t liquidPoured = s.h.frame();
    ASSERT_TRUE(v->liquid_done);
    s.stepUntil(poured, 2.0f);
    EXPECT_FALSE(v->hand_pointer_6->isVisible()) << "no pointer at the empty shelf";

    // The door closed as soon as input is back, before its pointer was due.
    s.stepUntil(liquidPoured, 1.3f);
    s.tap(v->door_open);
    ASSERT_TRUE(v->door_closed);
    s.stepUntil(liquidPoured, 2.0f);
    EXPECT_FALSE(v->hand_pointer_8->isVisible()) << "no pointer at the closed door";
    EXPECT_EQ(s.pointersShown(), Pointers({7}));

    s.tap(v->start_button);
    s.h.stepSeconds(7.0f);
    EXPECT_EQ(s.pointersShown(), Pointers({})) << "nothing left to point at after the wash";
}

TEST(WashingPointers, APointerDueWhileItsStepWaitsStillShows)
{
    washing_test::WashingScreen s;
    ClothWash_view* v = s.view;
    s.sortAll();
    s.loadAll();
    s.carry(s.viewOf(v->powder), s.viewOf(v->machine_target));
    s.h.stepSeconds(2.0f);
    EXPECT_EQ(s.pointersShown(), Pointers({6}));
    s.carry(s.viewOf(v->liquid), s.viewOf(v->machine_target));
    s.h.stepSeconds(2.0f);
    EXPECT_EQ(s.pointersShown(), Pointers({8}));
}

TEST(DryingPointers, APickBeforeTheBasketPointerReturnsShowsOnlyTheDropPointer)
{
    drying_test::DryingScreen s;
    const uint64_t hung = s.hang();
    s.stepUntil(hung, 2.85f);
    ASSERT_TRUE(inputOn());

    // Cloth 2 picked at 2.85 s and held over the sky past 3.0 s.
    const Vec2 basket = s.basket(), sky = viewOfDesignPoint(s, {300, 350});
    s.h.touchDown(basket.x, basket.y);
    s.h.step();
    s.h.touchMove(sky.x, sky.y);
    s.stepUntil(hung, 3.2f);
    EXPECT_TRUE(s.view->cloth_drag);
    EXPECT_EQ(s.pointersShown(), Pointers({2}));

    // Let go away from the line: the basket's pointer comes back with the cloth.
    s.h.touchUp(sky.x, sky.y);
    s.h.step();
    EXPECT_EQ(s.pointersShown(), Pointers({1}));
}

TEST(DryingPointers, TheBasketPointerReturnsWhenNoClothWasPicked)
{
    drying_test::DryingScreen s;
    const uint64_t hung = s.hang();
    s.stepUntil(hung, 3.1f);
    EXPECT_EQ(s.pointersShown(), Pointers({1}));
}

// ---- a drag cut short goes back where it came from ---------------------------------------------

// The app's own background and foreground, around a few frames.
void toTheBackgroundAndBack(eng::testing::Headless& h)
{
    h.background();
    h.step(30);
    h.foreground();
    h.step();
}

// Finger down at `from`, moved to `to` and held there (view pixels).
void pickAndHold(eng::testing::Headless& h, Vec2 from, Vec2 to)
{
    h.touchDown(from.x, from.y);
    h.step();
    h.touchMove(to.x, to.y);
    h.step();
}

TEST(WashingCutShort, BackgroundInTheMiddleOfASortPutsTheClothBackInThePile)
{
    GameApplication app;
    washing_test::WashingScreen s;
    ClothWash_view* v = s.view;
    const Vec2 pile = s.viewOf(v->image_cloths_pile[1]);
    const Vec2 basket = s.viewOf(v->blue_basket_target);
    pickAndHold(s.h, pile, s.viewOfDesign(300, 450));
    ASSERT_EQ(v->selected_cloth, 1);

    toTheBackgroundAndBack(s.h);
    EXPECT_TRUE(v->image_cloths_pile[1]->isVisible());
    EXPECT_TRUE(v->cloth_in_pile[1]);
    EXPECT_FALSE(v->image_drag_cloth[1]->isVisible());
    EXPECT_EQ(v->selected_cloth, 100);
    EXPECT_EQ(s.pointersShown(), Pointers({1}));

    // The finger lifted over the basket afterwards sorts nothing: that touch is over.
    s.h.touchUp(basket.x, basket.y);
    s.h.step();
    EXPECT_EQ(v->sorted_count, 0);

    // The next drag is of another cloth (8: nothing lies over it); the first still waits in
    // the pile and can be sorted.
    s.carry(v->image_cloths_pile[8], v->red_basket_target);
    EXPECT_EQ(v->sorted_count, 1);
    EXPECT_TRUE(v->image_cloths_pile[1]->isVisible());
    EXPECT_FALSE(v->image_drag_cloth[1]->isVisible());
    s.carry(v->image_cloths_pile[1], v->blue_basket_target);
    EXPECT_EQ(v->sorted_count, 2);
}

TEST(WashingCutShort, BackgroundWhileLoadingPutsTheClothBackInTheBasket)
{
    GameApplication app;
    washing_test::WashingScreen s;
    ClothWash_view* v = s.view;
    s.sortAll();
    pickAndHold(s.h, s.viewOf(v->image_cloths_inbasket[1]), s.viewOfDesign(600, 600));
    ASSERT_TRUE(v->cloth_taken[1]);

    toTheBackgroundAndBack(s.h);
    EXPECT_FALSE(v->cloth_taken[1]);
    EXPECT_TRUE(v->image_cloths_inbasket[1]->isVisible());
    EXPECT_FALSE(v->image_drag_cloth[1]->isVisible());
    EXPECT_EQ(s.pointersShown(), Pointers({3}));
    s.loadAll();
    EXPECT_EQ(v->cloth_goes_machine, 5);
}

TEST(WashingCutShort, BackgroundWhileCarryingThePowderPutsTheBoxBackOnTheShelf)
{
    GameApplication app;
    washing_test::WashingScreen s;
    ClothWash_view* v = s.view;
    s.sortAll();
    s.loadAll();
    pickAndHold(s.h, s.viewOf(v->powder), s.viewOfDesign(300, 600));
    ASSERT_TRUE(v->powder_dragging);

    toTheBackgroundAndBack(s.h);
    EXPECT_FALSE(v->powder_dragging);
    EXPECT_TRUE(v->powder->isVisible());
    EXPECT_FALSE(v->powder_drag->isVisible());
    EXPECT_EQ(s.pointersShown(), Pointers({5}));
    s.prepareWash();
    EXPECT_TRUE(v->door_closed);
}

TEST(WashingCutShort, ASecondFingerOnTheCameraPutsTheCarriedClothBack)
{
    washing_test::WashingScreen s;
    ClothWash_view* v = s.view;
    pickAndHold(s.h, s.viewOf(v->image_cloths_pile[1]), s.viewOfDesign(300, 450));
    secondFingerDown(s.viewOf(v->camera_button));
    s.h.step(3);
    EXPECT_TRUE(v->image_cloths_pile[1]->isVisible());
    EXPECT_FALSE(v->image_drag_cloth[1]->isVisible());
    EXPECT_EQ(v->selected_cloth, 100);
    EXPECT_GT(v->popup.popup_layer->getScaleX(), 0.0f) << "the popup opens";
}

TEST(DryingCutShort, BackgroundInTheMiddleOfADragPutsTheClothBackInTheBasket)
{
    GameApplication app;
    drying_test::DryingScreen s;
    pickAndHold(s.h, s.basket(), viewOfDesignPoint(s, {400, 450}));
    ASSERT_TRUE(s.view->cloth_drag);

    toTheBackgroundAndBack(s.h);
    EXPECT_EQ(drying_test::stateOf(s.view), drying_test::State::pick(1));
    EXPECT_TRUE(s.view->image_thumb_cloth[1]->isVisible());
    EXPECT_FALSE(s.view->image_drag_cloth[1]->isVisible());
    EXPECT_EQ(s.pointersShown(), Pointers({1}));
    s.hangAndWait();
    EXPECT_EQ(s.view->cloth_no, 2);
}

TEST(DryingCutShort, ASecondFingerOnTheCameraPutsTheCarriedClothBack)
{
    drying_test::DryingScreen s;
    pickAndHold(s.h, s.basket(), viewOfDesignPoint(s, {400, 450}));
    secondFingerDown(s.viewOf(s.view->camera_button));
    s.h.step(3);
    EXPECT_FALSE(s.view->cloth_drag);
    EXPECT_TRUE(s.view->image_thumb_cloth[1]->isVisible());
    EXPECT_FALSE(s.view->image_drag_cloth[1]->isVisible());
}

TEST(IroningCutShort, BackgroundInTheMiddleOfADragPutsTheClothBackOnTheShelf)
{
    GameApplication app;
    ironing_test::IroningScreen s;
    pickAndHold(s.h, s.viewOf(s.waitingCloth()), s.viewOfPoint(500, 400));
    ASSERT_TRUE(s.view->cloth_drag);

    toTheBackgroundAndBack(s.h);
    EXPECT_TRUE(ironing_test::inState(s.view, ironing_test::waiting(1)));
    EXPECT_TRUE(s.view->image_thumb_cloth[1]->isVisible());
    EXPECT_FALSE(s.view->image_drag_cloth[1]->isVisible());
    EXPECT_EQ(s.pointersShown(), Pointers({1}));
    s.ironCloth();
    EXPECT_EQ(s.view->cloth_no, 2);
}

// ---- one thing under the finger: the one drawn on top -------------------------------------------

TEST(WashingOverlap, TheStartButtonUnderTheShareButtonsBoxStartsAnotherWash)
{
    washing_test::WashingScreen s;
    ClothWash_view* v = s.view;
    s.sortAll();
    s.loadAll();
    s.prepareWash();
    s.tap(v->start_button);
    s.h.stepSeconds(8.0f); // washed; the panel fanned out and its lock over
    ASSERT_TRUE(setting_clothwash->is_panel_open);
    ASSERT_FALSE(v->machine_inside->isVisible());

    // The share button's disc, drawn over the top of the start button: it shares only.
    const Vec2 onShare = {560, 670};
    ASSERT_TRUE(v->start_button->getBoundingBox().containsPoint(onShare));
    s.tap(s.viewOfDesign(onShare.x, onShare.y));
    EXPECT_EQ(s.h.host().count("shareApp"), 1);
    EXPECT_FALSE(v->machine_inside->isVisible());
    s.h.stepSeconds(1.2f); // the panel's lock

    // The top of the start button, inside the share button's box but beside its disc: the
    // start button takes it, and the wash starts again.
    const Vec2 top = {585, 660};
    ASSERT_TRUE(v->start_button->getBoundingBox().containsPoint(top));
    ASSERT_TRUE(setting_clothwash->share_btn->getBoundingBox().containsPoint(
        setting_clothwash->share_btn->getParent()->convertToNodeSpace(v->convertToWorldSpace(top))));
    s.tap(s.viewOfDesign(top.x, top.y));
    EXPECT_EQ(s.h.host().count("shareApp"), 1);
    EXPECT_TRUE(v->machine_inside->isVisible()) << "the wash starts again";
}

TEST(DryingOverlap, TheCameraAndTheLastClothEachTakeOnlyTheirOwnTouches)
{
    drying_test::DryingScreen s;
    s.hangAllAndDry();
    for (int k = 1; k <= 4; ++k) {
        s.takeDown(k);
        s.h.stepSeconds(3.0f);
    }
    ASSERT_EQ(s.view->cloth_no, 5);
    const eng::Rect camera = s.view->camera_button->getBoundingBox();
    const eng::Rect cloth5 = s.view->image_wet_cloth[5]->getBoundingBox();

    // On the camera's picture where it lies over cloth 5's box: the photo only.
    const Vec2 onCamera = {925, 395};
    ASSERT_TRUE(camera.containsPoint(onCamera) && cloth5.containsPoint(onCamera));
    s.tap(viewOfDesignPoint(s, onCamera));
    s.h.step(2);
    EXPECT_EQ(s.view->cloth_no, 5) << "the cloth stays on the line";
    EXPECT_EQ(s.h.audio().countEffect("camera_Click.wav"), 1);
    s.view->popup.close();
    s.h.stepSeconds(1.5f);

    // On the corner of the camera's box, beside its round picture, over cloth 5: the cloth.
    const Vec2 besideCamera = {902, 408};
    ASSERT_TRUE(camera.containsPoint(besideCamera) && cloth5.containsPoint(besideCamera));
    s.tap(viewOfDesignPoint(s, besideCamera));
    EXPECT_EQ(s.view->cloth_no, 1) << "cloth 5 comes down";
    EXPECT_EQ(Level_no, 3);
    EXPECT_EQ(s.h.audio().countEffect("camera_Click.wav"), 1) << "no photo";
}

} // namespace
