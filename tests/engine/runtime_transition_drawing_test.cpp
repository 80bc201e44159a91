// What the screen shows during a transition: a fade's scene darkened, the new scene's picture
// laid over the old one, and the clockwise wipe's wedge.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/NullPlatform.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

// A null renderer that keeps the triangles of every draw call of the last frame.
class KeepingRenderer : public NullRenderer {
public:
    struct Call {
        TextureHandle texture;
        Blend blend;
        std::vector<Vertex> triangles; // three vertices each
    };
    void clear(uint8_t, uint8_t, uint8_t, uint8_t) override
    {
        if (target == 0) calls.clear(), pictureClips.clear(); // a new frame on the screen
    }
    void setClip(const Rect& r) override
    {
        NullRenderer::setClip(r);
        if (target != 0 && r.size.width > 0) pictureClips.push_back(r);
    }
    bool clipsExactly() const override { return exact; }
    void drawTriangles(TextureHandle t, const Vertex* v, int, const int* idx, int n, Blend b) override
    {
        NullRenderer::drawTriangles(t, v, 0, idx, n, b);
        if (target != 0) return; // only what lands on the screen
        Call c{t, b, {}};
        for (int i = 0; i < n; ++i) c.triangles.push_back(v[idx[i]]);
        calls.push_back(c);
    }
    void setTarget(TextureHandle t) override
    {
        NullRenderer::setTarget(t);
        target = t;
    }
    TextureHandle createTarget(int w, int h) override
    {
        lastTarget = NullRenderer::createTarget(w, h);
        targets.push_back(lastTarget);
        return lastTarget;
    }
    std::vector<Call> calls;
    std::vector<Rect> pictureClips; // this frame's, drawing into an off-screen picture
    bool exact = false;
    TextureHandle target = 0, lastTarget = 0;
    std::vector<TextureHandle> targets; // made, in order
};

class KeepingPlatform : public NullPlatform {
public:
    Renderer* renderer() override { return &r; }
    KeepingRenderer r;
};

// Pixel area covered by a call's triangles.
double area(const KeepingRenderer::Call& c)
{
    double sum = 0;
    for (size_t i = 0; i + 2 < c.triangles.size(); i += 3) {
        const Vertex &a = c.triangles[i], &b = c.triangles[i + 1], &d = c.triangles[i + 2];
        sum += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

class TransitionPicture : public ::testing::Test {
protected:
    TransitionPicture() : h(options()) {}
    eng::testing::Headless::Options options()
    {
        eng::testing::Headless::Options o;
        o.platform = &platform;
        return o;
    }
    // A red screen, then `t` into a blue one asked for.
    void startFromRedToBlue(Transition t)
    {
        auto red = Scene::create();
        red->addChild(LayerColor::create({255, 0, 0, 255}));
        h.run(red);
        h.step();
        auto blue = Scene::create();
        blue->addChild(LayerColor::create({0, 0, 255, 255}));
        Director::getInstance().replaceScene(blue, t);
    }
    // Starts `t` from a red screen to a blue one and steps to `fraction` of it, drawing.
    void stepInto(Transition t, double fraction)
    {
        startFromRedToBlue(t);
        const int frames = static_cast<int>(std::lround(t.duration * 60 * fraction));
        h.step(frames - 1);
        Director::getInstance().requestDraw();
        h.step();
    }
    const KeepingRenderer::Call* callWithTexture(TextureHandle t) const
    {
        for (const auto& c : platform.r.calls)
            if (c.texture == t) return &c;
        return nullptr;
    }

    KeepingPlatform platform;
    eng::testing::Headless h;
};

// "at_25_percent": how far the transition has gone.
template <class Case>
std::string atPercent(const ::testing::TestParamInfo<Case>& info)
{
    return "at_" + std::to_string(int(std::lround(info.param.fraction * 100))) + "_percent";
}

struct FadeCase {
    double fraction;
    Color3B seen; // the colour layer as it lands on the screen: red or blue darkened
};

void PrintTo(const FadeCase& c, std::ostream* os)
{
    *os << "at " << c.fraction << ": " << int(c.seen.r) << "," << int(c.seen.g) << "," << int(c.seen.b);
}

class FadePicture : public TransitionPicture, public ::testing::WithParamInterface<FadeCase> {};

// The scene shown is drawn darkened as a black veil of the fade's alpha would leave it, once,
// with no veil over it: a fade frame fills no more of the screen than the scene alone.
TEST_P(FadePicture, OldSceneIntoBlackThenNewSceneOutOfIt)
{
    const FadeCase& c = GetParam();
    stepInto(fadeTransition(1.0f), c.fraction);
    const auto& calls = platform.r.calls;
    double filled = 0;
    for (const auto& call : calls) {
        filled += area(call);
        for (const Vertex& v : call.triangles) {
            EXPECT_NEAR(v.r, c.seen.r, 2);
            EXPECT_NEAR(v.g, c.seen.g, 2);
            EXPECT_NEAR(v.b, c.seen.b, 2);
            EXPECT_EQ(v.a, 255);
        }
    }
    const bool black = c.seen.r == 0 && c.seen.b == 0;
    EXPECT_NEAR(filled, black ? 0.0 : 1024.0 * 768.0, 1) << "the screen's clear is all the black there is";
}

INSTANTIATE_TEST_SUITE_P(Transitions, FadePicture,
                         ::testing::Values(FadeCase{0.25, {128, 0, 0}}, FadeCase{0.5, {0, 0, 0}},
                                           FadeCase{0.75, {0, 0, 128}}, FadeCase{0.9, {0, 0, 204}}),
                         atPercent<FadeCase>);

TEST_F(TransitionPicture, CrossFadeLaysTheNewScenesPictureOverTheOld)
{
    stepInto(crossFadeTransition(1.5f), 0.5);
    const auto* over = callWithTexture(platform.r.lastTarget);
    ASSERT_NE(over, nullptr);
    EXPECT_NEAR(area(*over), 1024.0 * 768.0, 1);
    EXPECT_NEAR(over->triangles.front().a, 128, 2);
}

// Where the renderer clips exactly the old scene is shown as a picture of it too, laid down
// without blending: a frame fills the screen twice, and blends only once.
TEST_F(TransitionPicture, CrossFadeFillsTheScreenTwiceWithOnePictureBlended)
{
    platform.r.exact = true;
    stepInto(crossFadeTransition(1.5f), 0.5);
    const auto& calls = platform.r.calls;
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(platform.r.targets.size(), 2u);
    EXPECT_EQ(calls[0].texture, platform.r.targets[1]); // the old scene's, made in the second frame
    EXPECT_EQ(calls[0].blend, Blend::Opaque);
    EXPECT_NEAR(area(calls[0]), 1024.0 * 768.0, 1);
    EXPECT_EQ(calls[1].texture, platform.r.targets[0]);
    EXPECT_EQ(calls[1].blend, Blend::Alpha);
    EXPECT_NEAR(calls[1].triangles.front().a, 128, 2);
}

// Whether a call draws the red colour layer (the old scene).
bool drawsRed(const KeepingRenderer::Call& c)
{
    return c.texture == 0 && !c.triangles.empty() && c.triangles.front().r == 255 && c.triangles.front().b == 0;
}

class PictureFrames : public TransitionPicture, public ::testing::WithParamInterface<Transition> {};

// The new scene's picture shows from the frame of the switch, where the child sees the new
// scene at the transition's first alpha or under the hand's first step, and covers more of
// the old scene frame by frame, all of it in the frame the transition ends in; the new scene
// is alone after. Where the renderer clips exactly, a wipe paints its picture in two bands of
// rows: in the first frame the rows the hand has swept, down to the centre, and the rest in the
// frame after. A cross-fade paints its picture whole in the first frame over the old scene
// drawn as it is, then the old scene's picture in two bands over the next two frames, and
// shows the old scene through that picture from the frame its last band is painted in.
TEST_P(PictureFrames, ShownFromTheFirstFrameUntilItCoversAll)
{
    const Transition t = GetParam();
    const bool crossFade = t.kind == TransitionKind::CrossFade;
    const int frames = static_cast<int>(std::lround(t.duration * 60));
    platform.r.exact = true;
    Director& director = Director::getInstance();
    director.setDrawEveryFrame(true);
    startFromRedToBlue(t);
    const auto& calls = platform.r.calls;
    // The clipped paints of each of the first three frames: none for a picture painted whole.
    const std::vector<std::vector<Rect>> clips =
        crossFade ? std::vector<std::vector<Rect>>{{}, {Rect(0, 0, 1024, 384)}, {Rect(0, 384, 1024, 384)}}
                  : std::vector<std::vector<Rect>>{{Rect(0, 0, 1024, 386)}, {Rect(0, 386, 1024, 382)}, {}};
    double covered = 0;
    for (int f = 1; f <= frames; ++f) {
        h.step();
        ASSERT_GE(platform.r.targets.size(), 1u);
        const TextureHandle incoming = platform.r.targets.front();
        const bool oldAsPicture = crossFade && f >= 3;
        ASSERT_EQ(calls.size(), 2u) << "frame " << f;
        if (oldAsPicture) {
            ASSERT_EQ(platform.r.targets.size(), 2u);
            EXPECT_EQ(calls[0].texture, platform.r.targets[1]) << "frame " << f;
            EXPECT_EQ(calls[0].blend, Blend::Opaque) << "frame " << f;
        } else {
            EXPECT_TRUE(drawsRed(calls[0])) << "frame " << f;
        }
        if (f <= 3) EXPECT_EQ(platform.r.pictureClips, clips[f - 1]) << "frame " << f;
        else EXPECT_TRUE(platform.r.pictureClips.empty()) << "frame " << f << ": nothing changed";
        ASSERT_EQ(calls[1].texture, incoming) << "frame " << f;
        const double now = area(calls[1]) * calls[1].triangles.front().a / 255.0;
        EXPECT_GT(now, covered) << "frame " << f;
        if (f == 1 && crossFade) {
            EXPECT_NEAR(calls[1].triangles.front().a, 255.0 / frames, 0.5) << "the first frame's alpha";
        } else if (f == 1) {
            // The hand's first step: a triangle from the centre to the top edge.
            const double angle = 2 * std::acos(-1.0) / frames;
            EXPECT_NEAR(now, 384.0 * 384.0 * std::tan(angle) / 2, 1) << "the first frame's wedge";
        }
        covered = now;
        EXPECT_EQ(director.isInTransition(), f < frames) << "frame " << f;
    }
    EXPECT_NEAR(covered, 1024.0 * 768.0, 1) << "all of the old scene covered in the last frame";
    h.step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(drawsRed(calls[0]));
}

// The pictures' targets outlive their transition: making one of the screen's size costs the
// frame of a switch milliseconds. The next transition paints them afresh all the same.
TEST_F(TransitionPicture, TheNextTransitionPaintsTheSamePicturesAfresh)
{
    platform.r.exact = true;
    Director& director = Director::getInstance();
    director.setDrawEveryFrame(true);
    startFromRedToBlue(crossFadeTransition(0.5f));
    h.step(40);
    ASSERT_FALSE(director.isInTransition());
    auto green = Scene::create();
    green->addChild(LayerColor::create({0, 255, 0, 255}));
    director.replaceScene(green, crossFadeTransition(0.5f));
    h.step();
    EXPECT_EQ(platform.r.targets.size(), 2u);
    ASSERT_EQ(platform.r.calls.size(), 2u) << "the old scene as it is, the new one's picture over it";
    EXPECT_EQ(platform.r.calls[0].texture, 0u);
    EXPECT_EQ(platform.r.calls[1].texture, platform.r.targets[0]);
    EXPECT_TRUE(platform.r.pictureClips.empty()) << "the new scene's picture painted whole";
    h.step();
    ASSERT_EQ(platform.r.calls.size(), 2u);
    EXPECT_EQ(platform.r.calls[1].texture, platform.r.targets[0]);
    ASSERT_EQ(platform.r.pictureClips.size(), 1u) << "the old scene's picture painted afresh, a band at a time";
    EXPECT_EQ(platform.r.pictureClips[0], Rect(0, 0, 1024, 384));
}

INSTANTIATE_TEST_SUITE_P(Transitions, PictureFrames,
                         ::testing::Values(crossFadeTransition(1.0f), radialWipeTransition(0.3f)),
                         [](const ::testing::TestParamInfo<Transition>& info) {
                             return info.param.kind == TransitionKind::CrossFade ? "CrossFade" : "RadialWipe";
                         });

struct WipeCase {
    double fraction;
    double coveredShare;
};

void PrintTo(const WipeCase& c, std::ostream* os) { *os << "at " << c.fraction << ": covered " << c.coveredShare; }

class WipePicture : public TransitionPicture, public ::testing::WithParamInterface<WipeCase> {};

TEST_P(WipePicture, TheHandHasSweptClockwiseFromTwelve)
{
    const WipeCase& c = GetParam();
    stepInto(radialWipeTransition(1.0f), c.fraction);
    const auto* wedge = callWithTexture(platform.r.lastTarget);
    ASSERT_NE(wedge, nullptr);
    EXPECT_NEAR(area(*wedge) / (1024.0 * 768.0), c.coveredShare, 1e-3);
    if (c.fraction == 0.5) {
        for (const Vertex& v : wedge->triangles) EXPECT_GE(v.x, 512 - 1e-3); // the right half
    }
    if (c.fraction == 0.25) {
        for (const Vertex& v : wedge->triangles) EXPECT_LE(v.y, 384 + 1e-3); // top right (pixels: y down)
    }
}

// A quarter turn reaches three o'clock: the top-right quarter of the screen.
INSTANTIATE_TEST_SUITE_P(Transitions, WipePicture,
                         ::testing::Values(WipeCase{0.25, 0.25}, WipeCase{0.5, 0.5}, WipeCase{0.75, 0.75}),
                         atPercent<WipeCase>);

} // namespace
