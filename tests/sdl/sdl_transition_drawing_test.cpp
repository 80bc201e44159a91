// The director's transitions as they appear on screen: half-way through, and frame by frame
// while the incoming scene's picture is drawn again only where it changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "SdlTestSupport.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Headless.h"
#include "engine/testing/PassThrough.h"

using namespace eng;
using sdltest::near;
using sdltest::RendererKind;

namespace {

constexpr Color4B kOld{0, 0, 255, 255}, kNew{255, 0, 0, 255}, kBlack{0, 0, 0, 255};

RefPtr<Scene> filled(Color4B colour) {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(colour).get());
    return scene;
}

struct Probe {
    int x, y; // view pixels
    Color4B expected;
};

struct TransitionCase {
    const char* name;
    Transition transition;
    int frames; // after asking for the switch
    std::vector<Probe> probes;
};

void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class TransitionDrawingTest : public ::testing::TestWithParam<std::tuple<RendererKind, TransitionCase>> {};

TEST_P(TransitionDrawingTest, ShowsBothScenesAsItShould) {
    const auto& [kind, c] = GetParam();
    auto platform = sdltest::headlessPlatform(kind);
    ASSERT_NE(platform, nullptr);
    if (kind == RendererKind::OpenGL && sdl::rendererName(*platform) == "software") GTEST_SKIP() << "no OpenGL";
    eng::testing::Headless::Options options;
    options.platform = platform.get();
    eng::testing::Headless headless(options);
    Director& director = Director::getInstance();
    director.setDrawEveryFrame(true);
    headless.run(filled(kOld));
    headless.step(2);
    director.replaceScene(filled(kNew), c.transition);
    headless.step(c.frames);
    ASSERT_TRUE(director.isInTransition());
    for (const Probe& p : c.probes) {
        EXPECT_TRUE(near(sdltest::pixelAt(*platform->renderer(), p.x, p.y), p.expected, 12)) << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Halfway, TransitionDrawingTest,
    ::testing::Combine(
        ::testing::Values(RendererKind::OpenGL, RendererKind::Software),
        ::testing::Values(
            // The hand sweeps clockwise from twelve: at half time it points at six, with the new
            // scene revealed on the right.
            TransitionCase{"RadialWipe",
                           radialWipeTransition(1.0f),
                           30,
                           {{800, 200, kNew}, {800, 600, kNew}, {600, 700, kNew}, {200, 200, kOld},
                            {200, 600, kOld}, {420, 700, kOld}}},
            TransitionCase{"RadialWipeAtAQuarter",
                           radialWipeTransition(1.0f),
                           15,
                           {{800, 200, kNew}, {800, 600, kOld}, {200, 200, kOld}}},
            TransitionCase{"FadeIsBlackInTheMiddle",
                           fadeTransition(1.0f),
                           30,
                           {{512, 384, kBlack}, {10, 10, kBlack}, {1000, 750, kBlack}}},
            TransitionCase{"FadeOutAtAQuarter", fadeTransition(1.0f), 15, {{512, 384, {0, 0, 128, 255}}}},
            TransitionCase{"CrossFadeMixesAtHalf",
                           crossFadeTransition(1.0f),
                           30,
                           {{512, 384, {128, 0, 127, 255}}}})),
    [](const auto& info) {
        return std::string(std::get<1>(info.param).name) + "_" + sdltest::toString(std::get<0>(info.param));
    });

// The real renderer, drawing the incoming picture whole every frame.
class WholeRepaints : public eng::testing::PassThroughRenderer {
public:
    using PassThroughRenderer::PassThroughRenderer;
    bool clipsExactly() const override { return false; }
};

// The real renderer, counting the clipped repaints of a picture.
class CountingRepaints : public eng::testing::PassThroughRenderer {
public:
    using PassThroughRenderer::PassThroughRenderer;
    void setTarget(TextureHandle t) override
    {
        target = t;
        PassThroughRenderer::setTarget(t);
    }
    void setClip(const Rect& r) override
    {
        if (target != 0 && r.size.width > 0) ++clippedRepaints;
        PassThroughRenderer::setClip(r);
    }
    TextureHandle target = 0;
    int clippedRepaints = 0;
};

class PartialRepaintTest : public ::testing::TestWithParam<std::tuple<RendererKind, TransitionKind>> {
protected:
    void SetUp() override
    {
        platform_ = sdltest::headlessPlatform(renderer());
        ASSERT_NE(platform_, nullptr);
        if (renderer() == RendererKind::OpenGL && sdl::rendererName(*platform_) == "software") GTEST_SKIP() << "no OpenGL";
        sdltest::writePng(assets_.file("sky.png"), 1024, 768, [](int x, int y) {
            return Color4B{uint8_t(x / 4), uint8_t(y / 3), uint8_t((x + y) / 8), 255};
        });
        sdltest::writePng(assets_.file("ball.png"), 64, 64, [](int x, int y) {
            const int dx = x - 32, dy = y - 32;
            return dx * dx + dy * dy < 900 ? Color4B{250, uint8_t(x * 4), 30, uint8_t(120 + y * 2)} : Color4B{0, 0, 0, 0};
        });
        sdltest::writeQuadrantPng(assets_.file("flag.png"), 90, 60, kOld, kNew, {0, 255, 0, 255}, {255, 255, 255, 128});
        sdltest::writeQuadrantPng(assets_.file("patch.png"), 80, 80, kNew, {0, 255, 0, 255}, kOld, {0, 0, 0, 200});
    }

    RendererKind renderer() const { return std::get<0>(GetParam()); }
    TransitionKind transition() const { return std::get<1>(GetParam()); }

    // A scene with a picture moving over one still picture and under another, one fading and
    // turning, one leaving the screen, a burst of sparks growing, a particle burst under a
    // picture, and for its first half second a render texture drawn anew every frame.
    // `painted` is drawn into the render texture.
    static RefPtr<Scene> busyScene(Sprite* painted, float& t)
    {
        auto scene = Scene::create();
        auto sky = Sprite::create("sky.png");
        sky->setPosition(492, 384); // a strip on the right left black, where one picture leaves
        scene->addChild(sky.get());
        auto still = Sprite::create("flag.png");
        still->setPosition(400, 300);
        scene->addChild(still.get());
        auto mover = Sprite::create("ball.png");
        mover->setPosition(250.3f, 280.6f);
        mover->runAction(moveBy(1.0f, {333, 47}));
        scene->addChild(mover.get());
        auto cover = Sprite::create("flag.png"); // the mover passes under it
        cover->setPosition(500, 320);
        scene->addChild(cover.get());
        auto turner = Sprite::create("flag.png");
        turner->setPosition(800, 600);
        turner->runAction(spawn({rotateBy(1.0f, 200), fadeTo(1.0f, 40), scaleTo(1.0f, 1.7f)}));
        scene->addChild(turner.get());
        auto leaver = Sprite::create("ball.png");
        leaver->setPosition(990, 100);
        leaver->runAction(sequence({delay(0.55f), moveBy(0.4f, {120, -130})}));
        scene->addChild(leaver.get());
        // A burst of sparks between two pictures of another kind, from 0.6 s on one more every
        // frame, all gone at 0.85 s: drawn in a batch of their own that comes, grows and goes.
        auto underSparks = Sprite::create("flag.png");
        underSparks->setPosition(560, 120);
        scene->addChild(underSparks.get());
        auto sparks = Node::create();
        scene->addChild(sparks.get());
        auto overSparks = Sprite::create("flag.png");
        overSparks->setPosition(620, 180);
        scene->addChild(overSparks.get());
        auto sparkTime = std::make_shared<float>(0.0f);
        sparks->schedule("spark", [sparks = sparks.get(), sparkTime](float dt) {
            *sparkTime += dt;
            if (*sparkTime >= 0.85f) {
                sparks->removeAllChildren();
            } else if (*sparkTime >= 0.6f) {
                auto spark = Sprite::create("ball.png");
                const float k = float(sparks->getChildren().size());
                spark->setPosition(300 + 3 * k, 450 + 2 * k); // away from the two pictures
                spark->setScale(0.3f);
                sparks->addChild(spark.get());
            }
        });
        // A burst of particles over all of that, and a picture drawn after it over some of it.
        ParticleConfig burstConfig;
        burstConfig.maxParticles = 40;
        burstConfig.life = 0.6f;
        burstConfig.speed = 150;
        burstConfig.speedVar = 60;
        burstConfig.angleVar = 180;
        burstConfig.startSize = 24;
        burstConfig.endSize = 8;
        burstConfig.startColor = {1, 0.8f, 0.3f, 1};
        burstConfig.endColor = {1, 0.2f, 0.1f, 0.3f};
        burstConfig.blend = BlendMode::Additive;
        burstConfig.textureFileName = "ball.png";
        auto burst = ParticleSystem::createWithConfig(burstConfig);
        burst->setPosition(700, 420);
        scene->addChild(burst.get());
        auto overBurst = Sprite::create("patch.png"); // a picture nothing else shows
        overBurst->setPosition(760, 440);
        scene->addChild(overBurst.get());
        auto photo = RenderTexture::create(128, 128);
        photo->setPosition(150, 650);
        scene->addChild(photo.get());
        scene->schedule("paint", [photo = photo.get(), painted, &t](float dt) {
            t += dt;
            painted->setPosition(64 + 40 * std::sin(t * 9), 64);
            photo->begin();
            painted->visit();
            photo->end();
        });
        // Half-way, the render texture stops changing and leaves.
        scene->runAction(sequence({delay(0.5f), callFunc([scene = scene.get(), photo = photo.get()] {
                                       scene->unschedule("paint");
                                       photo->removeFromParent();
                                   })}));
        return scene;
    }

    // The screen at every frame of a cross-fade or wipe from one busy scene into another.
    std::vector<std::vector<uint8_t>> transitionFrames(Platform& platform)
    {
        eng::testing::Headless::Options options;
        options.assetDir = assets_.path();
        options.platform = &platform;
        eng::testing::Headless headless(options);
        Director& director = Director::getInstance();
        director.setDrawEveryFrame(true);
        auto painted = Sprite::create("ball.png");
        painted->retain(); // drawn into the render textures only
        float outgoingTime = 0, incomingTime = 0;
        headless.run(busyScene(painted.get(), outgoingTime));
        headless.step(2);
        director.replaceScene(busyScene(painted.get(), incomingTime), transition() == TransitionKind::CrossFade
                                                                          ? crossFadeTransition(1.0f)
                                                                          : radialWipeTransition(1.0f));
        std::vector<std::vector<uint8_t>> frames;
        for (int f = 0; f < 62; ++f) {
            headless.step();
            std::vector<uint8_t> pixels;
            platform.renderer()->setTarget(0);
            platform.renderer()->readPixels(0, 0, 1024, 768, pixels);
            frames.push_back(std::move(pixels));
        }
        painted->release();
        return frames;
    }

    sdltest::TempDir assets_;
    std::unique_ptr<Platform> platform_;
};

TEST_P(PartialRepaintTest, EveryFrameShowsWhatDrawingItWholeShows)
{
    eng::testing::PassThroughPlatform<CountingRepaints> counting(*platform_);
    const auto frames = transitionFrames(counting);
    eng::testing::PassThroughPlatform<WholeRepaints> whole(*platform_);
    const auto reference = transitionFrames(whole);
    ASSERT_EQ(frames.size(), reference.size());
    // A cross-fade draws the old scene through a picture of it where the renderer clips
    // exactly: blending into the picture rounds to within 1/255 of blending on the screen.
    const int rounding = transition() == TransitionKind::CrossFade && renderer() == RendererKind::OpenGL ? 1 : 0;
    for (size_t f = 0; f < frames.size(); ++f) {
        ASSERT_EQ(frames[f].size(), reference[f].size());
        size_t differing = 0;
        for (size_t i = 0; i < frames[f].size(); ++i) differing += std::abs(frames[f][i] - reference[f][i]) > rounding;
        EXPECT_EQ(differing, 0u) << "frame " << f;
    }
    // Drawn in parts where the renderer draws clipped pictures exactly, once the render
    // texture has gone: a picture drawn from one is drawn whole, as its pixels change under
    // the same handle.
    if (renderer() == RendererKind::OpenGL) {
        EXPECT_GT(counting.front.clippedRepaints, 0);
    } else {
        EXPECT_EQ(counting.front.clippedRepaints, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Transitions, PartialRepaintTest,
                         ::testing::Combine(::testing::Values(RendererKind::OpenGL, RendererKind::Software),
                                            ::testing::Values(TransitionKind::CrossFade, TransitionKind::RadialWipe)),
                         [](const auto& info) {
                             return sdltest::toString(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == TransitionKind::CrossFade ? "_CrossFade" : "_RadialWipe");
                         });

} // namespace
