// Every frame of the director's transitions, from the first, against the frames the engine drew
// at commit 7061611, when each frame of a cross-fade laid the incoming scene over the old one
// at the transition's alpha and each frame of a wipe swept its angle: the child sees the new
// scene from the first frame, whatever the renderer does to save work.
//
// The reference frames are in transition_frames/, one picture a transition and window size
// with its frames stacked top to bottom. Running the test with FW_WRITE_TRANSITION_FRAMES set
// to a folder writes the frames this build draws there instead of comparing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Headless.h"

using namespace eng;
using sdltest::RendererKind;

namespace {

// How far a channel may be from the reference: a fade now darkens its scene instead of laying
// a black veil over it, which rounds to two levels apart at most.
constexpr int kLevels = 2;

struct FramesCase {
    const char* name;
    Transition transition;
    Size window;
};

void PrintTo(const FramesCase& c, std::ostream* os) { *os << c.name; }

// The reference frames were drawn in a window of the design's size; a case drawn in a window
// a whole multiple of it shows each of their pixels as a square of that many pixels a side.
constexpr Size kDesign{1024, 768};

std::string caseName(const FramesCase& c)
{
    return std::string(c.name) + "_" + std::to_string(int(c.window.width)) + "x" + std::to_string(int(c.window.height));
}

std::string referenceFile(const FramesCase& c)
{
    return std::string(c.name) + "_" + std::to_string(int(kDesign.width)) + "x" + std::to_string(int(kDesign.height)) +
           ".png";
}

// Two scenes of flat colours, each with a picture standing still, one on the move and one
// turning or growing, so that both keep changing while the transition runs.
void writePictures(const sdltest::TempDir& dir)
{
    sdltest::writeQuadrantPng(dir.file("board.png"), 300, 200, {240, 220, 40, 255}, {40, 200, 90, 255},
                              {250, 250, 250, 255}, {120, 30, 140, 255});
    sdltest::writeQuadrantPng(dir.file("tag.png"), 120, 120, {255, 120, 0, 255}, {0, 0, 0, 255},
                              {0, 180, 255, 255}, {255, 255, 255, 160});
}

RefPtr<Scene> oldScene()
{
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({30, 60, 170, 255}).get());
    auto board = Sprite::create("board.png");
    board->setPosition(300, 250);
    scene->addChild(board.get());
    auto mover = Sprite::create("tag.png");
    mover->setPosition(150, 550);
    mover->runAction(moveBy(1.0f, {400, -200}));
    scene->addChild(mover.get());
    auto turner = Sprite::create("tag.png");
    turner->setPosition(800, 300);
    turner->runAction(rotateBy(1.0f, 90));
    scene->addChild(turner.get());
    return scene;
}

RefPtr<Scene> newScene()
{
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({190, 90, 40, 255}).get());
    auto board = Sprite::create("board.png");
    board->setPosition(600, 450);
    board->setScale(1.3f);
    scene->addChild(board.get());
    auto mover = Sprite::create("tag.png");
    mover->setPosition(850, 650);
    mover->runAction(moveBy(1.0f, {-300, -250}));
    scene->addChild(mover.get());
    auto grower = Sprite::create("tag.png");
    grower->setPosition(250, 200);
    grower->runAction(scaleTo(1.0f, 1.6f));
    scene->addChild(grower.get());
    return scene;
}

// The frames of a switch from its first to the first after the transition.
int framesOf(const FramesCase& c) { return static_cast<int>(std::lround(c.transition.duration * 60)) + 1; }

// Draws the switch, handing each frame's pixels (RGBA, rows top first) to `seen`.
void drawFrames(const FramesCase& c, const std::function<void(int, const std::vector<uint8_t>&)>& seen)
{
    sdltest::TempDir assets;
    writePictures(assets);
    auto platform = sdltest::headlessPlatform(RendererKind::OpenGL, c.window);
    ASSERT_NE(platform, nullptr);
    eng::testing::Headless::Options options;
    options.assetDir = assets.path();
    options.platform = platform.get();
    eng::testing::Headless headless(options);
    Director& director = Director::getInstance();
    director.setDrawEveryFrame(true);
    if (c.window != kDesign) {
        director.getView()->setFrameSize(kDesign);
        director.getView()->setDesignResolutionSize(kDesign.width, kDesign.height, ResolutionPolicy::ExactFit);
    }
    headless.run(oldScene());
    headless.step(2);
    director.replaceScene(newScene(), c.transition);
    const int w = int(c.window.width), h = int(c.window.height);
    for (int f = 1; f <= framesOf(c); ++f) {
        headless.step();
        std::vector<uint8_t> pixels;
        platform->renderer()->setTarget(0);
        ASSERT_TRUE(platform->renderer()->readPixels(0, 0, w, h, pixels));
        ASSERT_EQ(pixels.size(), size_t(w) * h * 4);
        seen(f, pixels);
    }
}

class TransitionFramesTest : public ::testing::TestWithParam<FramesCase> {};

TEST_P(TransitionFramesTest, ShowFromTheFirstFrameWhatTheyAlwaysShowed)
{
    const FramesCase& c = GetParam();
    {
        auto probe = sdltest::headlessPlatform(RendererKind::OpenGL, c.window);
        ASSERT_NE(probe, nullptr);
        if (sdl::rendererName(*probe) == "software") GTEST_SKIP() << "no OpenGL";
    }
    const int frames = framesOf(c);
    const int w = int(c.window.width), h = int(c.window.height);

    if (const char* out = std::getenv("FW_WRITE_TRANSITION_FRAMES")) {
        if (c.window != kDesign) GTEST_SKIP() << "only frames of the design's size are written";
        std::vector<uint8_t> strip;
        drawFrames(c, [&](int, const std::vector<uint8_t>& pixels) { strip.insert(strip.end(), pixels.begin(), pixels.end()); });
        sdltest::writePng(std::string(out) + "/" + referenceFile(c), w, h * frames, [&](int x, int y) {
            const uint8_t* p = &strip[(size_t(y) * w + x) * 4];
            return Color4B{p[0], p[1], p[2], 255};
        }, false);
        GTEST_SKIP() << "frames written";
    }

    int rw = 0, rh = 0;
    std::vector<uint8_t> reference;
    ASSERT_TRUE(sdltest::readPng(std::string(FW_TRANSITION_FRAMES_DIR) + "/" + referenceFile(c), rw, rh, reference))
        << referenceFile(c);
    const int rfh = int(kDesign.height);
    ASSERT_EQ(rw, int(kDesign.width));
    ASSERT_EQ(rh, rfh * frames);
    const int k = w / rw; // window pixels a side for each reference pixel
    ASSERT_EQ(w, rw * k);
    ASSERT_EQ(h, rfh * k);
    int shown = 0;
    drawFrames(c, [&](int f, const std::vector<uint8_t>& pixels) {
        ++shown;
        int differing = 0, worst = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* seen = &pixels[(size_t(y) * w + x) * 4];
                const uint8_t* want = &reference[((size_t(f - 1) * rfh + y / k) * rw + x / k) * 4];
                int d = 0;
                for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(int(seen[ch]) - int(want[ch])));
                worst = std::max(worst, d);
                if (d > kLevels && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "frame " << f << " of " << frames << ": " << differing << " pixels off by up to "
                                << worst << " levels, the first at " << firstX << "," << firstY;
    });
    EXPECT_EQ(shown, frames);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFrame, TransitionFramesTest,
    ::testing::Values(FramesCase{"CrossFade", crossFadeTransition(0.5f), {1024, 768}},
                      FramesCase{"RadialWipe", radialWipeTransition(0.3f), {1024, 768}},
                      FramesCase{"Fade", fadeTransition(0.5f), {1024, 768}},
                      // A window twice the design's size shows every frame drawn at the design's
                      // size, each pixel a square of four.
                      FramesCase{"CrossFade", crossFadeTransition(0.5f), {2048, 1536}},
                      FramesCase{"RadialWipe", radialWipeTransition(0.3f), {2048, 1536}}),
    [](const auto& info) { return caseName(info.param); });

} // namespace
