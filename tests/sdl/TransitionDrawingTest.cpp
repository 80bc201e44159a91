// The director's transitions as they appear on screen half-way through.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Headless.h"

using namespace eng;
using sdltest::near;
using sdltest::RendererKind;

namespace {

// Opaque colours with no channel in common, so a pixel tells which scene it came from, and a mix
// of the two shows how much of each.
constexpr Color4B kOld{0, 0, 255, 255}, kNew{255, 0, 0, 255}, kBlack{0, 0, 0, 255};

RefPtr<Scene> filled(Color4B colour) {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(colour).get());
    return scene;
}

// `y` counts downwards from the top row, so {800, 200} lies in the upper right quarter of the
// 1024x768 view.
struct Probe {
    int x, y; // view pixels
    Color4B expected;
};

struct TransitionCase {
    const char* name;
    Transition transition;
    // At 60 frames a second, 30 is the middle of a one-second transition and 15 its first quarter.
    int frames; // after asking for the switch
    std::vector<Probe> probes;
};

// Without this, googletest would print the case as raw bytes in its messages.
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

class TransitionDrawingTest : public ::testing::TestWithParam<std::tuple<RendererKind, TransitionCase>> {};

TEST_P(TransitionDrawingTest, ShowsBothScenesAsItShould) {
    const auto& [kind, c] = GetParam();
    auto platform = sdltest::headlessPlatform(kind);
    ASSERT_NE(platform, nullptr);
    // Asking for OpenGL can still yield the software renderer, which has its own run of each case.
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
    // If the switch had already finished, the probes would see just the new scene and say nothing
    // about the transition.
    ASSERT_TRUE(director.isInTransition());
    // The tolerance of 12 levels allows for one frame of timing: a fade goes through 255 levels in
    // 30 frames, 8.5 a frame, and the cross-fade takes 60 frames, about 4.3 each.
    for (const Probe& p : c.probes) {
        EXPECT_TRUE(near(sdltest::pixelAt(*platform->renderer(), p.x, p.y), p.expected, 12)) << p.x << "," << p.y;
    }
}

// A fade spends its first half darkening the old scene, so at frame 15 of 60 it is half dark and
// blue 255 has become 128. The cross-fade at frame 30 holds half of each scene, hence {128, 0,
// 127}.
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
        // Test names must be unique within the suite, so the renderer is appended to the case
        // name, and each case needs a name of its own made of letters, digits or underscores.
        return std::string(std::get<1>(info.param).name) + "_" + sdltest::toString(std::get<0>(info.param));
    });

} // namespace
