// The washing screen on every window the game runs on, squeezed or not: places and pictures
// follow the window factors, the layer itself is squeezed by (1, scale_view) only, and the
// child's drags still land where the screen shows them.
#include "WashingPlay.h"

using namespace washing_test;
using gametest::Window;

namespace {

TEST(WashingFitting, PlacesFollowTheWindowAndDragsStillLand)
{
    for (const Window& w : gametest::windows) {
        SCOPED_TRACE(testing::Message() << w.size.width << "x" << w.size.height << " squeeze " << w.squeeze);
        WashingScreen s(gametest::startOn(w), /*resetGlobals=*/false);
        ClothWash_view* v = s.view;
        s.h.step();
        const float sx = w.size.width / 1024, sy = w.size.height / 768;

        EXPECT_FLOAT_EQ(v->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(v->getScaleY(), w.squeeze);
        EXPECT_EQ(v->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
        EXPECT_FLOAT_EQ(v->image_cloths_pile[1]->getPositionX(), 92 * sx);
        EXPECT_FLOAT_EQ(v->image_cloths_pile[1]->getPositionY(), 156 * sy);
        EXPECT_FLOAT_EQ(v->image_cloths_inbasket[1]->getScaleX(), 0.9f * sx);
        EXPECT_FLOAT_EQ(v->machine->getScaleY(), 1.3f * sy);
        EXPECT_FLOAT_EQ(setting_clothwash->getPositionX(), -30 * sx);
        EXPECT_FLOAT_EQ(setting_clothwash->getPositionY(), 600 * sy);
        // A squeezed screen keeps its top edge where it was.
        EXPECT_NEAR(v->convertToWorldSpace({0, w.size.height}).y, w.size.height, 0.01f);

        s.carry(v->image_cloths_pile[1], v->blue_basket_target);
        s.carry(v->image_cloths_pile[2], v->blue_basket_target); // red on blue: back to the pile
        EXPECT_EQ(v->sorted_count, 1);
        EXPECT_TRUE(v->cloth_in_pile[2]);
        s.carry(v->image_cloths_pile[2], v->red_basket_target);
        EXPECT_EQ(v->sorted_count, 2);
        EXPECT_FALSE(v->cloth_in_pile[1]);
        EXPECT_FALSE(v->cloth_in_pile[2]);
        // The host is asked only while it has not answered.
        EXPECT_EQ(s.h.host().count("getScaleLevel") > 0, w.squeeze == 1.0f);
    }
}

TEST(WashingFitting, AnAnswerDuringTheScreenSqueezesItOverOneSecond)
{
    resetGameGlobals();
    WashingScreen s({}, /*resetGlobals=*/false);
    gametest::expectAnAnswerSqueezesOverOneSecond(s);
}

} // namespace
