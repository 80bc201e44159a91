// A frame shown on a surface of another shape: the picture keeps its shape in the middle, the
// bars beside it take the colour of the picture's edges, and nothing of the scene spills into
// them.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/View.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Headless.h"

using namespace eng;
using sdltest::near;
using sdltest::RendererKind;

namespace {

constexpr Color4B kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kRed{255, 0, 0, 255};

class LetterboxTest : public ::testing::TestWithParam<RendererKind> {
protected:
    // A 1024 x 768 frame on a `surface`-sized screen, blue on its left half and green on its
    // right, with a red square hanging out of its left edge.
    void show(Size surface) {
        platform_ = sdltest::headlessPlatform(GetParam(), surface);
        ASSERT_NE(platform_, nullptr);
        if (GetParam() == RendererKind::OpenGL && sdl::rendererName(*platform_) == "software")
            GTEST_SKIP() << "no OpenGL here";
        eng::testing::Headless::Options options;
        options.platform = platform_.get();
        headless_ = std::make_unique<eng::testing::Headless>(options);
        Director& director = Director::getInstance();
        director.setDrawEveryFrame(true);
        director.getView()->setFrameSize({1024, 768});
        director.getView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
        auto scene = Scene::create();
        scene->addChild(LayerColor::create(kBlue, 512, 768).get());
        auto right = LayerColor::create(kGreen, 512, 768);
        right->setPosition({512, 0});
        scene->addChild(right.get());
        auto spill = LayerColor::create(kRed, 20, 20);
        spill->setPosition({-10, 300});
        scene->addChild(spill.get());
        headless_->run(scene);
        headless_->step(2);
    }
    void TearDown() override { headless_.reset(); }
    Color4B at(int x, int y) { return sdltest::pixelAt(*platform_->renderer(), x, y); }

    std::unique_ptr<Platform> platform_;
    std::unique_ptr<eng::testing::Headless> headless_;
};

TEST_P(LetterboxTest, AWideSurfaceHasBarsLeftAndRightInTheEdgesColour) {
    show({1600, 900}); // the picture 1200 x 900 at x = 200
    if (IsSkipped()) return;
    EXPECT_EQ(Director::getInstance().getView()->getViewportRect(), Rect(200, 0, 1200, 900));
    // The picture: blue from x = 200, green up to x = 1400; the red square only inside it.
    EXPECT_TRUE(near(at(210, 100), kBlue));
    EXPECT_TRUE(near(at(1390, 100), kGreen));
    EXPECT_TRUE(near(at(205, 530), kRed));
    // The bars: the average of the left edge (blue, and 23 rows of the red square out of 900)
    // and the right edge (green); the red square's outer half is not in them.
    const Color4B bar{3, 127, 124, 255};
    for (const int x : {0, 150, 199, 1400, 1599}) {
        for (const int y : {10, 530}) EXPECT_TRUE(near(at(x, y), bar, 5)) << x << ", " << y;
    }
}

TEST_P(LetterboxTest, ATallSurfaceHasBarsAboveAndBelow) {
    show({1024, 1024}); // the picture 1024 x 768 at y = 128
    if (IsSkipped()) return;
    EXPECT_EQ(Director::getInstance().getView()->getViewportRect(), Rect(0, 128, 1024, 768));
    EXPECT_TRUE(near(at(10, 130), kBlue));
    EXPECT_TRUE(near(at(1010, 893), kGreen));
    // The top and bottom rows are half blue, half green: so are the bars, on either side.
    for (const int y : {0, 127, 896, 1023}) {
        EXPECT_TRUE(near(at(10, y), {0, 127, 127, 255}, 4)) << "y = " << y;
        EXPECT_TRUE(near(at(1010, y), {0, 127, 127, 255}, 4)) << "y = " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, LetterboxTest, ::testing::Values(RendererKind::OpenGL, RendererKind::Software),
                         [](const auto& info) { return sdltest::toString(info.param); });

} // namespace
