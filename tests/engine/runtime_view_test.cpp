// View pixels to world and back under both design-resolution policies, and touches landing
// where the player sees the node.
#include <gtest/gtest.h>

#include "engine/platform/NullPlatform.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Touch.h"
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

struct SurfaceCase {
    const char* name;
    Size frame, design;
    ResolutionPolicy policy;
    Size surface;
    Rect frameRect, viewport;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class ViewOnSurface : public ::testing::TestWithParam<SurfaceCase> {};

// The frame keeps its launch shape on any surface, the design area goes into it by its policy,
// and a point maps to the same world point both ways.
TEST_P(ViewOnSurface, LetterboxesTheFrameAndMapsThroughIt)
{
    const SurfaceCase& c = GetParam();
    View view("test", c.frame);
    view.setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    view.setSurfaceSize(c.surface);
    EXPECT_EQ(view.getFrameRect(), c.frameRect);
    EXPECT_EQ(view.getViewportRect(), c.viewport);
    const Vec2 centre{c.viewport.midX(), c.viewport.midY()};
    const Vec2 w = view.viewToWorld(centre);
    EXPECT_NEAR(w.x, c.design.width / 2, 1e-3);
    EXPECT_NEAR(w.y, c.design.height / 2, 1e-3);
    const Vec2 topLeft = view.worldToView({0, c.design.height});
    EXPECT_NEAR(topLeft.x, c.viewport.origin.x, 1e-3);
    EXPECT_NEAR(topLeft.y, c.viewport.origin.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    View, ViewOnSurface,
    ::testing::Values(
        SurfaceCase{"maximised_wide", {1024, 768}, {1024, 768}, Exact, {1600, 900}, {200, 0, 1200, 900}, {200, 0, 1200, 900}},
        SurfaceCase{"tall", {1024, 768}, {1024, 768}, Exact, {1024, 1024}, {0, 128, 1024, 768}, {0, 128, 1024, 768}},
        SurfaceCase{"smaller", {1024, 768}, {1024, 768}, Exact, {512, 600}, {0, 108, 512, 384}, {0, 108, 512, 384}},
        // A frame stretched by its policy stays stretched as it was at launch, never more.
        SurfaceCase{"stretched_frame_kept", {1280, 720}, {1024, 768}, Exact, {1280, 1024}, {0, 152, 1280, 720}, {0, 152, 1280, 720}},
        // Show-all inside the letterboxed frame: 960 x 640 on 1920 x 1080 is 1620 x 1080.
        SurfaceCase{"show_all_in_frame", {960, 640}, {480, 320}, All, {1920, 1080}, {150, 0, 1620, 1080}, {150, 0, 1620, 1080}},
        SurfaceCase{"show_all_bars_inside", {1600, 900}, {1024, 768}, All, {3200, 1800}, {0, 0, 3200, 1800}, {400, 0, 2400, 1800}},
        // HiDPI: twice the pixels, the same picture.
        SurfaceCase{"hidpi", {2048, 1536}, {1024, 768}, Exact, {2048, 1536}, {0, 0, 2048, 1536}, {0, 0, 2048, 1536}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(View, AnEmptySurfaceKeepsTheLastMapping)
{
    View view("test", {1024, 768});
    view.setSurfaceSize({1600, 900});
    view.setSurfaceSize({0, 0}); // minimised
    EXPECT_EQ(view.getSurfaceSize(), Size(1600, 900));
    EXPECT_EQ(view.getViewportRect(), Rect(200, 0, 1200, 900));
}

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

// A window resized after launch: the director takes the surface's new size at the next
// frame, and a touch where the player sees the corner lands in it.
TEST(View, TouchesFollowTheWindowWhenItIsResized)
{
    NullPlatform platform({1024, 768});
    eng::testing::Headless::Options o;
    o.platform = &platform;
    eng::testing::Headless h(o);
    Director& d = Director::getInstance();
    d.getView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);

    auto scene = Scene::create();
    auto layer = makeRef<Corner>();
    layer->init();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    h.run(scene);
    h.step();

    const Size surfaces[] = {{1600, 900}, {800, 1000}, {1024, 768}, {3000, 2250}};
    for (const Size surface : surfaces) {
        platform.setSurfaceSize(surface);
        h.step();
        EXPECT_EQ(d.getWinSize(), Size(1024, 768)) << "the game sees its design size";
        EXPECT_EQ(d.getView()->getFrameSize(), Size(1024, 768)) << "the frame keeps its size";
        const Rect vp = d.getView()->getViewportRect();
        const float scale = std::min(surface.width / 1024, surface.height / 768);
        EXPECT_NEAR(vp.size.width, 1024 * scale, 1e-3);
        // 50 design units in from the picture's lower-left corner.
        h.tap(vp.origin.x + 50 * scale, vp.origin.y + vp.size.height - 50 * scale);
        EXPECT_NEAR(layer->where.x, 50, 1e-2) << surface.width << "x" << surface.height;
        EXPECT_NEAR(layer->where.y, 50, 1e-2) << surface.width << "x" << surface.height;
        // Taps in a bar are outside the picture, left of or below its corner.
        h.tap(vp.origin.x / 2, surface.height - 1);
        EXPECT_LE(layer->where.x, 0.0f);
    }
    EXPECT_TRUE(h.logged("view: 1600x900 pixels, the picture 1200x900 at (200, 0)"));
}

} // namespace
