// The drying screen on every window the game runs on, squeezed or not: places and pictures
// follow the window factors (the panel and the moon's 50 too) except the far-away places, the
// layer itself is squeezed by (1, scale_view) only and the girl's container by its own 1.1
// only, the rays come back at the uniform factor, and the child's drags and taps still land
// where the screen shows them.
#include "DryingPlay.h"

using namespace drying_test;
using gametest::Window;

namespace {

class DryingFitting : public ::testing::TestWithParam<Window> {};

TEST_P(DryingFitting, PlacesFollowTheWindowAndThePlayStillWorks)
{
    const Window w = GetParam();
    DryingScreen s(gametest::startOn(w), /*resetGlobals=*/false);
    Cloth_dry* v = s.view;
    eng::testing::Headless& h = s.h;
    h.step();
    const float sx = w.size.width / 1024, sy = w.size.height / 768, uniform = (sx + sy) / 2;

    EXPECT_FLOAT_EQ(v->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(v->getScaleY(), w.squeeze);
    EXPECT_EQ(v->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
    // A squeezed screen keeps its top edge where it was.
    EXPECT_NEAR(v->convertToWorldSpace({0, w.size.height}).y, w.size.height, 0.01f);

    EXPECT_TRUE(near(setting_Dry->getPosition(), {860 * sx, 130 * sy}));
    EXPECT_TRUE(near(v->moon->getPosition(), {584 * sx, (751 + 50) * sy}));
    EXPECT_TRUE(near(v->sun->getPosition(), {584 * sx, 741 * sy}));
    EXPECT_TRUE(near(v->image_drag_cloth[3]->getPosition(), {120000, 120000}));
    EXPECT_TRUE(near(v->image_thumb_cloth[3]->getPosition(), {171 * sx, 236 * sy}));
    EXPECT_FLOAT_EQ(v->image_thumb_cloth[3]->getScaleX(), 0.7f * sx);
    EXPECT_FLOAT_EQ(v->image_thumb_cloth[3]->getScaleY(), 0.7f * sy);
    EXPECT_FLOAT_EQ(v->cloth_line->getScaleX(), 2 * sx);
    EXPECT_FLOAT_EQ(v->cloth_line->getScaleY(), sy);
    EXPECT_FLOAT_EQ(v->basket_touch_area->getScaleX(), 2 * sx);
    EXPECT_FLOAT_EQ(v->sun_rays->getScaleX(), sx);
    EXPECT_FLOAT_EQ(v->sun_rays->getScaleY(), sy);
    EXPECT_FLOAT_EQ(v->character_layer->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(v->character_layer->getContentSize().width, 200 * sx);
    EXPECT_FLOAT_EQ(v->character_layer->getContentSize().height, 500 * sy);
    EXPECT_FLOAT_EQ(v->character_hand_anim->getScaleY(), 0.85f * sy);
    EXPECT_FLOAT_EQ(v->character_body->getScaleX(), 0.9f * sx);
    // The host is asked every frame only while it has not answered.
    EXPECT_EQ(h.host().count("getScaleLevel") >= 2, w.squeeze == 1.0f);
    EXPECT_EQ(h.countLogged("continues call=") >= 2, w.squeeze == 1.0f);

    // A drop beside the line goes back, a drop on it hangs cloth 1 where it belongs.
    s.hangAt(s.viewOfDesign(200, 700));
    EXPECT_EQ(stateOf(v), State::pick(1));
    s.hang();
    EXPECT_EQ(stateOf(v), State::hang(1));
    EXPECT_TRUE(near(v->character_layer->getPosition(), {10 * sx, -10 * sy}));
    h.stepSeconds(3.1f);
    for (int k = 2; k <= 5; ++k)
        s.hangAndWait();
    h.stepSeconds(8.0f);

    // After the day and the night the rays stand at the uniform factor, not at (sx, sy).
    EXPECT_FLOAT_EQ(v->sun_rays->getScaleX(), uniform);
    EXPECT_FLOAT_EQ(v->sun_rays->getScaleY(), uniform);
    EXPECT_NEAR(v->moon->getPositionY(), (751 + 50) * sy, 0.01f);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        s.takeDown(k);
        EXPECT_EQ(stateOf(v), State::down(k));
        h.stepSeconds(3.1f);
    }
    // The take-down pointer leaves by 120000 window units, scaled like a position.
    EXPECT_FLOAT_EQ(v->hand_pointer_3->getPositionX(), 120000 * sx);
    EXPECT_EQ(Level_no, 3);
}

INSTANTIATE_TEST_SUITE_P(Windows, DryingFitting, ::testing::ValuesIn(gametest::windows),
                         [](const auto& info) { return gametest::nameOf(info.param); });

TEST(DryingFittingAnswer, AnAnswerDuringTheScreenSqueezesItOverOneSecond)
{
    resetGameGlobals();
    DryingScreen s({}, /*resetGlobals=*/false);
    gametest::expectAnAnswerSqueezesOverOneSecond(s);
    // Squeezed, the basket and the line still take the child's drag.
    s.hang();
    EXPECT_EQ(stateOf(s.view), State::hang(1));
}

} // namespace
