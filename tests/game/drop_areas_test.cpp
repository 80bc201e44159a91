// Every drop target of the three activities takes a drop where the child sees the target: the
// open drum window and the open door's glass, each whole basket, the clothes line along its length, the ironing board.
// A drop clearly elsewhere (the floor, the other basket, far from the line, the shelf) still
// goes back. One table per activity, played on the tablet and on the smallest phone, the places
// in design units (the screens scale them with the window).
#include <ostream>
#include <string>

#include "DryingPlay.h"
#include "IroningPlay.h"
#include "WashingPlay.h"

namespace {

using eng::Vec2;

struct DropCase {
    const char* name;
    Vec2 at;    // design units, where the finger lets go
    bool lands; // the drop counts
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

// The tablet and the smallest phone.
const gametest::Window dropWindows[] = {gametest::windows[0], gametest::windows[2]};

using gametest::viewOfDesignPoint;

using Param = std::tuple<gametest::Window, DropCase>;
std::string nameOf(const ::testing::TestParamInfo<Param>& info)
{
    return gametest::nameOf(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

// ---- washing: sorting ----------------------------------------------------------------------

// Blue cloth 1 and red cloth 8 (no lower number lies over its middle) carried from the pile.
const DropCase blueSortCases[] = {
    {"BlueBasketCentre", {421, 160}, true},
    {"BlueBasketLeftEnd", {260, 180}, true},
    {"BlueBasketRightEnd", {520, 160}, true},
    {"BlueBasketRim", {421, 215}, true},
    {"RedBasketCentre", {687, 160}, false},
    {"RedBasketLeftEnd", {595, 160}, false},
    {"FloorUnderTheBasket", {421, 30}, false},
    {"Machine", {470, 440}, false},
};
const DropCase redSortCases[] = {
    {"RedBasketCentre", {687, 160}, true},
    {"RedBasketLeftEnd", {590, 160}, true},
    {"RedBasketRightEnd", {845, 170}, true},
    {"BlueBasketCentre", {421, 160}, false},
    {"BlueBasketRightEnd", {520, 160}, false},
    {"FloorUnderTheBasket", {687, 30}, false},
    {"Window", {935, 500}, false},
};

class SortingDrop : public ::testing::TestWithParam<Param> {
protected:
    void expectDrop(int k)
    {
        const auto& [window, c] = GetParam();
        washing_test::WashingScreen s(gametest::startOn(window), false);
        ClothWash_view* v = s.view;
        s.carry(s.viewOf(v->image_cloths_pile[k]), viewOfDesignPoint(s, c.at));
        EXPECT_EQ(v->sorted_count, c.lands ? 1 : 0);
        EXPECT_EQ(v->cloth_in_pile[k], !c.lands);
        EXPECT_EQ(v->image_cloths_inbasket[k]->isVisible(), c.lands);
        EXPECT_EQ(v->image_cloths_pile[k]->isVisible(), !c.lands);
        EXPECT_FALSE(v->image_drag_cloth[k]->isVisible());
        EXPECT_EQ(v->selected_cloth, 100);
        EXPECT_EQ(s.pointersShown(), std::vector<int>({1}));
    }
};

class BlueSortingDrop : public SortingDrop {};
class RedSortingDrop : public SortingDrop {};

TEST_P(BlueSortingDrop, LandsInTheBlueBasketWhereTheChildSeesIt) { expectDrop(1); }
TEST_P(RedSortingDrop, LandsInTheRedBasketWhereTheChildSeesIt) { expectDrop(8); }

INSTANTIATE_TEST_SUITE_P(Washing, BlueSortingDrop,
                         ::testing::Combine(::testing::ValuesIn(dropWindows), ::testing::ValuesIn(blueSortCases)),
                         nameOf);
INSTANTIATE_TEST_SUITE_P(Washing, RedSortingDrop,
                         ::testing::Combine(::testing::ValuesIn(dropWindows), ::testing::ValuesIn(redSortCases)),
                         nameOf);

// ---- washing: the machine --------------------------------------------------------------------

// A cloth from the blue basket, then the powder box and the liquid bottle from the shelf.
const DropCase machineCases[] = {
    {"DrumCentre", {535, 385}, true},
    {"DrumLeftEdge", {440, 385}, true},
    {"DrumRightEdge", {630, 385}, true},
    {"DrumTop", {535, 480}, true},
    {"DrumBottom", {535, 290}, true},
    {"OpenDoorGlass", {362, 389}, true},
    {"OpenDoorGlassTop", {362, 475}, true},
    {"OpenDoorGlassBottom", {362, 300}, true},
    {"Floor", {535, 40}, false},
    {"Shelf", {110, 450}, false},
    {"MachineTopLeftCorner", {300, 640}, false},
};

class MachineDrop : public ::testing::TestWithParam<Param> {};

TEST_P(MachineDrop, ClothsBoxAndBottleGoIntoTheDrumWindowOrThroughTheOpenDoor)
{
    const auto& [window, c] = GetParam();
    washing_test::WashingScreen s(gametest::startOn(window), false);
    ClothWash_view* v = s.view;
    const Vec2 to = viewOfDesignPoint(s, c.at);
    s.sortAll();
    ASSERT_TRUE(v->bucket_cloth_enable);

    s.carry(s.viewOf(v->image_cloths_inbasket[1]), to);
    s.h.stepSeconds(1.5f);
    EXPECT_EQ(v->cloth_goes_machine, c.lands ? 1 : 0);
    EXPECT_EQ(v->image_cloths_inmachine[1]->isVisible(), c.lands);
    EXPECT_EQ(v->cloth_taken[1], c.lands);
    EXPECT_EQ(v->image_cloths_inbasket[1]->isVisible(), !c.lands);

    // The clothes left into the machine the usual way (cloth 1 lies over the others in the
    // basket, so it goes first), then the powder and the bottle.
    for (int k : washing_test::blueClothes)
        if (k != 1 || !c.lands)
            s.load(k);
    ASSERT_TRUE(v->powder_enable);

    s.carry(s.viewOf(v->powder), to);
    EXPECT_EQ(v->liquid_enable, c.lands);
    EXPECT_EQ(v->powder->isVisible(), !c.lands);
    if (!c.lands)
        return;
    s.h.stepSeconds(2.0f);
    s.carry(s.viewOf(v->liquid), to);
    EXPECT_TRUE(v->liquid_done);
    EXPECT_FALSE(v->liquid->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Washing, MachineDrop,
                         ::testing::Combine(::testing::ValuesIn(dropWindows), ::testing::ValuesIn(machineCases)),
                         nameOf);

// ---- drying: the line ------------------------------------------------------------------------

const DropCase lineCases[] = {
    {"LineCentre", {512, 640}, true},
    {"LineLeftEnd", {40, 630}, true},
    {"LineRightEnd", {990, 620}, true},
    {"UnderTheLine", {300, 560}, true},
    {"AtTheHems", {700, 500}, true},
    {"DropArea", {600, 400}, true},
    {"Ground", {500, 90}, false},
    {"Basket", {166, 230}, false},
    {"SkyOverTheBasket", {200, 380}, false},
    {"SkyAboveTheLine", {200, 740}, false},
};

class LineDrop : public ::testing::TestWithParam<Param> {};

TEST_P(LineDrop, HangsTheClothWhereverTheChildLetsGoOnTheLine)
{
    const auto& [window, c] = GetParam();
    drying_test::DryingScreen s(gametest::startOn(window), false);
    s.hangAt(viewOfDesignPoint(s, c.at));
    EXPECT_EQ(drying_test::stateOf(s.view), c.lands ? drying_test::State::hang(1) : drying_test::State::pick(1));
    EXPECT_EQ(s.view->image_wet_cloth[1]->isVisible(), c.lands);
    EXPECT_EQ(s.view->image_thumb_cloth[1]->isVisible(), !c.lands);
    EXPECT_FALSE(s.view->image_drag_cloth[1]->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Drying, LineDrop,
                         ::testing::Combine(::testing::ValuesIn(dropWindows), ::testing::ValuesIn(lineCases)),
                         nameOf);

// ---- ironing: the board ----------------------------------------------------------------------

const DropCase boardCases[] = {
    {"OnTheIron", {400, 230}, true},
    {"BoardCentre", {505, 150}, true},
    {"BoardLeftEnd", {120, 150}, true},
    {"BoardRightEnd", {880, 140}, true},
    {"JustAboveTheBoard", {650, 230}, true},
    {"Floor", {500, 30}, false},
    {"Shelf", {820, 560}, false},
    {"GirlsFace", {395, 560}, false},
    {"Window", {140, 500}, false},
};

class BoardDrop : public ::testing::TestWithParam<Param> {};

TEST_P(BoardDrop, LaysTheClothWhereverTheChildLetsGoOnTheBoard)
{
    const auto& [window, c] = GetParam();
    ironing_test::IroningScreen s(gametest::startOn(window));
    s.carry(s.viewOf(s.waitingCloth()), viewOfDesignPoint(s, c.at));
    s.h.step();
    EXPECT_TRUE(ironing_test::inState(s.view, c.lands ? ironing_test::ironing(1) : ironing_test::waiting(1)));
    EXPECT_EQ(s.view->image_thumb_cloth[1]->isVisible(), !c.lands);
    EXPECT_EQ(s.view->image_table_cloth[1]->isVisible(), c.lands);
}

INSTANTIATE_TEST_SUITE_P(Ironing, BoardDrop,
                         ::testing::Combine(::testing::ValuesIn(dropWindows), ::testing::ValuesIn(boardCases)),
                         nameOf);

} // namespace
