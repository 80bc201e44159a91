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
#include <memory>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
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

std::string caseName(const FramesCase& c)
{
    return std::string(c.name) + "_" + std::to_string(int(c.window.width)) + "x" + std::to_string(int(c.window.height));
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
std::vector<int> keptFrames(const FramesCase& c)
{
    const int all = static_cast<int>(std::lround(c.transition.duration * 60)) + 1;
    std::vector<int> kept;
    for (int f = 1; f <= all; ++f) kept.push_back(f);
    return kept;
}

// The frames a case keeps, stacked top to bottom.
std::vector<uint8_t> transitionFrames(const FramesCase& c)
{
    std::vector<uint8_t> strip;
    sdltest::TempDir assets;
    writePictures(assets);
    auto platform = sdltest::headlessPlatform(RendererKind::OpenGL, c.window);
    if (!platform) return strip;
    eng::testing::Headless::Options options;
    options.assetDir = assets.path();
    options.platform = platform.get();
    eng::testing::Headless headless(options);
    Director& director = Director::getInstance();
    director.setDrawEveryFrame(true);
    headless.run(oldScene());
    headless.step(2);
    director.replaceScene(newScene(), c.transition);
    const std::vector<int> kept = keptFrames(c);
    const int w = int(c.window.width), h = int(c.window.height);
    for (int f = 1; f <= kept.back(); ++f) {
        headless.step();
        if (std::find(kept.begin(), kept.end(), f) == kept.end()) continue;
        std::vector<uint8_t> pixels;
        platform->renderer()->setTarget(0);
        if (!platform->renderer()->readPixels(0, 0, w, h, pixels)) return {};
        strip.insert(strip.end(), pixels.begin(), pixels.end());
    }
    return strip;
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
    const std::vector<int> kept = keptFrames(c);
    const int frames = static_cast<int>(kept.size());
    const std::vector<uint8_t> strip = transitionFrames(c);
    const int w = int(c.window.width), h = int(c.window.height);
    ASSERT_EQ(strip.size(), size_t(w) * h * frames * 4);
    const std::string file = caseName(c) + ".png";

    if (const char* out = std::getenv("FW_WRITE_TRANSITION_FRAMES")) {
        sdltest::writePng(std::string(out) + "/" + file, w, h * frames, [&](int x, int y) {
            const uint8_t* p = &strip[(size_t(y) * w + x) * 4];
            return Color4B{p[0], p[1], p[2], 255};
        }, false);
        GTEST_SKIP() << "frames written";
    }

    int rw = 0, rh = 0;
    std::vector<uint8_t> reference;
    ASSERT_TRUE(sdltest::readPng(std::string(FW_TRANSITION_FRAMES_DIR) + "/" + file, rw, rh, reference)) << file;
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h * frames);
    for (int f = 0; f < frames; ++f) {
        int differing = 0, worst = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const size_t i = ((size_t(f) * h + y) * w + x) * 4;
                int d = 0;
                for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(strip[i + k]) - int(reference[i + k])));
                worst = std::max(worst, d);
                if (d > kLevels && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "frame " << kept[f] << " of " << kept.back() << ": " << differing
                                << " pixels off by up to " << worst << " levels, the first at " << firstX << ","
                                << firstY;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFrame, TransitionFramesTest,
    ::testing::Values(FramesCase{"CrossFade", crossFadeTransition(0.5f), {1024, 768}},
                      FramesCase{"RadialWipe", radialWipeTransition(0.3f), {1024, 768}},
                      FramesCase{"Fade", fadeTransition(0.5f), {1024, 768}}),
    [](const auto& info) { return caseName(info.param); });

} // namespace
