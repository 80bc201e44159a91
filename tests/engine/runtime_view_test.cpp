// View pixels to world and back under both design-resolution policies, and touches landing
// where the player sees the node.
#include <gtest/gtest.h>

#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/View.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

struct ViewCase {
    const char* name;
    Size frame, design;
    ResolutionPolicy policy;
    Vec2 view, world;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ViewToWorld : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewToWorld, ConvertsBothWays)
{
    const ViewCase& c = GetParam();
    View view("test", c.frame);
    view.setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    const Vec2 w = view.viewToWorld(c.view);
    EXPECT_NEAR(w.x, c.world.x, 1e-3);
    EXPECT_NEAR(w.y, c.world.y, 1e-3);
    const Vec2 v = view.worldToView(c.world);
    EXPECT_NEAR(v.x, c.view.x, 1e-3);
    EXPECT_NEAR(v.y, c.view.y, 1e-3);
}

constexpr auto Exact = ResolutionPolicy::ExactFit;
constexpr auto All = ResolutionPolicy::ShowAll;

INSTANTIATE_TEST_SUITE_P(
    View, ViewToWorld,
    ::testing::Values(
        // Top left of the window is the top left of the design area; y flips.
        ViewCase{"exact_top_left", {1024, 768}, {1024, 768}, Exact, {0, 0}, {0, 768}},
        ViewCase{"exact_stretched_both_ways", {800, 900}, {1024, 768}, Exact, {400, 450}, {512, 384}},
        ViewCase{"exact_stretched_corner", {800, 900}, {1024, 768}, Exact, {800, 900}, {1024, 0}},
        ViewCase{"exact_uneven", {2048, 768}, {1024, 768}, Exact, {512, 192}, {256, 576}},
        // 1600 x 900 shows 1024 x 768 at 1.171875: 1200 x 900 with 200-pixel bars left and right.
        ViewCase{"show_all_bars_left_right_origin", {1600, 900}, {1024, 768}, All, {200, 900}, {0, 0}},
        ViewCase{"show_all_bars_left_right_centre", {1600, 900}, {1024, 768}, All, {800, 450}, {512, 384}},
        ViewCase{"show_all_in_the_bar", {1600, 900}, {1024, 768}, All, {100, 0}, {-85.3333f, 768}},
        // 1024 x 1024 shows it at 1.0 with 128-pixel bars top and bottom.
        ViewCase{"show_all_bars_top_bottom", {1024, 1024}, {1024, 768}, All, {1024, 128}, {1024, 768}},
        ViewCase{"show_all_same_shape", {2048, 1536}, {1024, 768}, All, {1024, 768}, {512, 384}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(View, ShowAllPutsTheDesignAreaInTheMiddleOfTheFrame)
{
    View view("test", {1600, 900});
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::ShowAll);
    EXPECT_EQ(view.getViewportRect(), Rect(200, 0, 1200, 900));
    view.setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    EXPECT_EQ(view.getViewportRect(), Rect(0, 0, 1600, 900));
}

// Claims touches inside its 100 x 100 lower-left corner, and keeps where they landed.
class Corner : public Layer {
public:
    bool onTouchBegan(Touch* t) override
    {
        where = convertToNodeSpace(t->getLocation());
        return Rect(0, 0, 100, 100).containsPoint(where);
    }
    Vec2 where{-1, -1};
};

TEST(View, TouchesArriveInDesignUnitsThroughTheDirectorsView)
{
    eng::testing::Headless::Options o;
    o.frame = {1600, 900};
    eng::testing::Headless h(o);
    Director& d = Director::getInstance();
    d.getView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ShowAll);
    EXPECT_EQ(d.getWinSize(), Size(1024, 768));

    auto scene = Scene::create();
    auto layer = makeRef<Corner>();
    layer->init();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    h.run(scene);
    h.step();

    // 50 design units in from the lower-left corner of the picture, not of the window.
    const Vec2 view = h.worldToView({50, 50});
    EXPECT_NEAR(view.x, 200 + 50 * 1.171875f, 1e-3);
    EXPECT_NEAR(view.y, 900 - 50 * 1.171875f, 1e-3);
    h.tap(view.x, view.y);
    EXPECT_NEAR(layer->where.x, 50, 1e-3);
    EXPECT_NEAR(layer->where.y, 50, 1e-3);
}

} // namespace
