// The ironing screen's guards: clothes that are not laid on the iron go back to the shelf, and
// nothing reaches the screen (the back key included) while the girl irons, after a counted tap,
// after the camera and at the end.
#include <functional>

#include "Classes/Level_Screen.h"
#include "IroningPlay.h"

using namespace ironing_test;

namespace {

constexpr Vec2 rackPlaces[] = {{}, {672, 571}, {729, 533}, {776, 579}, {863, 572}, {952, 544}};

// Brings the screen to cloth `cloth` waiting on the shelf.
void clothesDoneBefore(IroningScreen& s, int cloth)
{
    while (s.view->cloth_no < cloth)
        s.ironCloth();
}

// A cloth that was picked goes back where it waited, and the shelf pointer shows again.
void expectBackOnTheShelf(IroningScreen& s, int cloth)
{
    Ironing_view* v = s.view;
    EXPECT_TRUE(inState(v, waiting(cloth)));
    EXPECT_TRUE(v->image_thumb_cloth[cloth]->isVisible());
    EXPECT_TRUE(at(v->image_thumb_cloth[cloth], rackPlaces[cloth]));
    EXPECT_FALSE(v->image_drag_cloth[cloth]->isVisible());
    EXPECT_FALSE(v->image_table_cloth[cloth]->isVisible());
    EXPECT_EQ(s.pointersShown(), Pointers({1}));
    EXPECT_TRUE(inputOn());
}

struct PickCase {
    const char* name;
    int cloth;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PickedAndReleased : public ::testing::TestWithParam<PickCase> {};

// The probe follows only moves: a cloth released where it was picked cannot meet the iron,
// also not after an earlier cloth left the probe on the board.
TEST_P(PickedAndReleased, WithoutMovingGoesBackToTheShelf)
{
    IroningScreen s;
    clothesDoneBefore(s, GetParam().cloth);
    const int presses = s.h.audio().countEffect("Button_press.m4a");
    const Vec2 p = s.viewOf(s.waitingCloth());
    s.h.touchDown(p.x, p.y);
    s.h.step();
    EXPECT_TRUE(inState(s.view, dragging(GetParam().cloth)));
    EXPECT_EQ(s.pointersShown(), Pointers({2}));
    s.h.touchUp(p.x, p.y);
    s.h.step();
    s.h.step();
    expectBackOnTheShelf(s, GetParam().cloth);
    EXPECT_EQ(s.h.audio().countEffect("Button_press.m4a"), presses + 1);

    // And it can be laid on the board next.
    s.layOnBoard();
    EXPECT_TRUE(inState(s.view, ironing(GetParam().cloth)));
}

const PickCase pickCases[] = {{"FirstCloth", 1}, {"AfterOneClothWasIroned", 2}, {"LastCloth", 5}};
INSTANTIATE_TEST_SUITE_P(Ironing, PickedAndReleased, ::testing::ValuesIn(pickCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DropCase {
    const char* name;
    Vec2 at; // design units
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DroppedAwayFromTheIron : public ::testing::TestWithParam<DropCase> {};

TEST_P(DroppedAwayFromTheIron, GoesBackToTheShelf)
{
    IroningScreen s;
    clothesDoneBefore(s, 2);
    const Vec2 to = GetParam().at;
    s.carry(s.viewOf(s.waitingCloth()), s.viewOfPoint(to.x, to.y), [&] {
        EXPECT_TRUE(inState(s.view, dragging(2)));
        EXPECT_TRUE(at(s.view->image_drag_cloth[2], to));
    });
    expectBackOnTheShelf(s, 2);
    EXPECT_EQ(s.h.audio().countEffect("spa_glitter.mp3"), 1);
    EXPECT_NEAR(s.view->hand_pointer_1->getPositionX(), 650 - 15, 15.01f) << "no step to the right";
}

const DropCase dropCases[] = {
    {"OnTheShelf", {820, 560}},     {"OnTheGirlsFace", {395, 560}}, {"LeftOfTheBoard", {60, 150}},
    {"OnTheIronAtRest", {840, 280}}, {"AboveTheBoard", {400, 440}},
};
INSTANTIATE_TEST_SUITE_P(Ironing, DroppedAwayFromTheIron, ::testing::ValuesIn(dropCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IroningTaps, ATapWhileTheClothSlidesCounts)
{
    IroningScreen s;
    const uint64_t dropped = s.layOnBoard();
    s.stepUntil(dropped, 2.05f);
    const float x = s.boardCloth()->getPositionX();
    ASSERT_LT(x, 409);
    ASSERT_GT(x, 159 + 100) << "still sliding";
    s.tap(s.boardCloth());
    EXPECT_EQ(s.view->iron_stage, 2);
    EXPECT_EQ(s.boardCloth()->getFileName(), "Ironing_Cloth_1_2.png");
    s.stepUntil(dropped, 2.6f);
    EXPECT_TRUE(at(s.boardCloth(), {159, 154})) << "the slide goes on to its end";
}

TEST(IroningTaps, TapsBesideTheClothDoNotCount)
{
    IroningScreen s;
    const uint64_t dropped = s.layOnBoard();
    s.stepUntil(dropped, 3.0f);
    for (Vec2 p : {Vec2{400, 154}, Vec2{159, 300}, Vec2{600, 100}}) {
        s.tap(s.viewOfPoint(p.x, p.y));
        EXPECT_TRUE(inState(s.view, tapping(1, 1))) << p.x << ", " << p.y;
    }
}

// ---- freezes ------------------------------------------------------------------------------

struct FreezeCase {
    const char* name;
    // Brings the screen into the freeze; returns the frame in which input went off.
    std::function<uint64_t(IroningScreen&)> freeze;
    float seconds;
    // A touch that acts once input is back, and whether it acted.
    std::function<void(IroningScreen&)> touch;
    std::function<bool(IroningScreen&)> acted;
};

void PrintTo(const FreezeCase& c, std::ostream* os) { *os << c.name; }

// The frame of a touch-down delivered now.
uint64_t press(IroningScreen& s, const eng::Node* node)
{
    const Vec2 p = s.viewOf(node);
    s.h.touchDown(p.x, p.y);
    s.h.step();
    const uint64_t frame = s.h.frame();
    s.h.touchUp(p.x, p.y);
    s.h.step();
    return frame;
}

int tapSounds(IroningScreen& s) { return s.h.audio().countEffect("Tap sound.mp3"); }

const FreezeCase freezeCases[] = {
    {"WhileTheGirlIrons", [](IroningScreen& s) { return s.layOnBoard(); }, 2.0f,
     [](IroningScreen& s) { s.tap(s.boardCloth()); }, [](IroningScreen& s) { return s.view->iron_stage == 2; }},
    {"AfterACountedTap",
     [](IroningScreen& s) {
         s.stepUntil(s.layOnBoard(), 3.0f);
         s.tap(s.boardCloth());
         return s.h.frame();
     },
     0.5f, [](IroningScreen& s) { s.tap(s.boardCloth()); }, [](IroningScreen& s) { return s.view->iron_stage == 3; }},
    {"AfterTheCamera", [](IroningScreen& s) { return press(s, s.view->camera_button); }, 1.0f,
     [](IroningScreen& s) { s.tap(s.view->popup.popup_close_item); },
     [](IroningScreen& s) { return tapSounds(s) == 1; }},
    {"AfterTheLastCloth",
     [](IroningScreen& s) {
         clothesDoneBefore(s, 5);
         s.stepUntil(s.layOnBoard(), 3.0f);
         s.tapBoardCloth();
         s.tapBoardCloth();
         s.tap(s.boardCloth());
         return s.h.frame();
     },
     0.5f, [](IroningScreen& s) { s.tap(s.view->camera_button); },
     [](IroningScreen& s) { return s.h.audio().countEffect("camera_Click.wav") == 1; }},
};

class Frozen : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(Frozen, TouchesAndTheBackKeyAreLostUntilInputReturns)
{
    const FreezeCase& c = GetParam();
    IroningScreen s;
    const uint64_t frozen = c.freeze(s);
    EXPECT_FALSE(inputOn());
    const int logged = s.h.countLogged("image_thumb_cloth[");

    // Just before the end: a touch, the camera and the back key, all lost.
    s.stepUntil(frozen, c.seconds - 5.0f / 60.0f);
    c.touch(s);
    const int clicks = s.h.audio().countEffect("camera_Click.wav");
    s.tap(s.view->camera_button);
    s.h.key(eng::KeyCode::Back);
    s.h.step();
    EXPECT_EQ(s.h.frame(), frozen + static_cast<uint64_t>(c.seconds * 60 + 0.5f)) << "all within the freeze";
    EXPECT_FALSE(c.acted(s));
    EXPECT_EQ(s.h.audio().countEffect("camera_Click.wav"), clicks);
    EXPECT_FALSE(s.h.logged("You pressed back button"));
    EXPECT_EQ(s.h.countLogged("image_thumb_cloth["), logged);
    EXPECT_TRUE(inputOn());

    // Right after it, both reach the screen again.
    c.touch(s);
    EXPECT_TRUE(c.acted(s));
    s.h.stepSeconds(1.0f);
    s.h.key(eng::KeyCode::Back);
    s.h.step();
    EXPECT_TRUE(s.h.logged("You pressed back button"));
    s.h.stepSeconds(1.05f);
    EXPECT_NE(gametest::runningScreen<Level_Screen>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ironing, Frozen, ::testing::ValuesIn(freezeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the back key -------------------------------------------------------------------------

TEST(IroningBackKey, WorksFromTheFirstFrameAndFadesToTheLevelScreen)
{
    IroningScreen s;
    s.h.key(42); // not the back key
    s.h.step();
    EXPECT_FALSE(s.h.logged("You pressed back button"));
    s.h.key(eng::KeyCode::Back);
    s.h.step();
    EXPECT_TRUE(s.h.logged("You pressed back button"));
    EXPECT_TRUE(eng::Director::getInstance().isInTransition());
    s.h.stepSeconds(0.95f);
    EXPECT_TRUE(eng::Director::getInstance().isInTransition()) << "a fade of 1.0 s";
    EXPECT_EQ(eng::Director::getInstance().getOutgoingScene(), s.scene.get());
    s.h.stepSeconds(0.1f);
    EXPECT_FALSE(eng::Director::getInstance().isInTransition());
    EXPECT_NE(gametest::runningScreen<Level_Screen>(), nullptr);
    EXPECT_NE(gametest::runningScene(), s.scene.get());
}

} // namespace
