// Which parts of a scene's picture a transition draws again when the scene's draw list changes
// from one frame to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

#include "engine/runtime/ScenePicture.h"
#include "engine/scene/DrawList.h"

namespace {

using namespace eng;

constexpr int kW = 1024, kH = 768;

struct Quad {
    TextureHandle texture;
    float x, y, w, h; // target pixels
    uint8_t alpha = 255;
    bool fromTarget = false;
    Blend blend = Blend::Alpha;
    int count = 1; // quads in the batch, side by side, each w wide (a burst's particles)
    bool everyFrame = false;
};

DrawList listOf(const std::vector<Quad>& quads)
{
    DrawList list;
    for (const Quad& q : quads) {
        std::vector<Vertex> v;
        std::vector<int> indices;
        for (int k = 0; k < q.count; ++k) {
            const float x = q.x + float(k) * q.w;
            const int first = int(v.size());
            v.insert(v.end(), {{x, q.y, 0, 0, 255, 255, 255, q.alpha},
                               {x + q.w, q.y, 1, 0, 255, 255, 255, q.alpha},
                               {x + q.w, q.y + q.h, 1, 1, 255, 255, 255, q.alpha},
                               {x, q.y + q.h, 0, 1, 255, 255, 255, q.alpha}});
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(first + i);
        }
        list.add(q.texture, q.blend, q.fromTarget, v.data(), int(v.size()), indices.data(), int(indices.size()),
                 q.everyFrame);
    }
    return list;
}

// A background, a sprite and a cloud, as a scene draws them.
const std::vector<Quad> kScene = {{1, 0, 0, 1024, 768}, {2, 100.5f, 200, 50, 40}, {3, 700, 100, 120, 80}};

std::vector<Quad> changed(std::function<void(std::vector<Quad>&)> change)
{
    std::vector<Quad> q = kScene;
    change(q);
    return q;
}

struct Case {
    const char* name;
    std::vector<Quad> now;
    bool whole;
    std::vector<PixelBox> rects; // when not whole
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RepaintTest : public ::testing::TestWithParam<Case> {};

TEST_P(RepaintTest, DrawsAgainWhatChangedAndNoMore)
{
    const Case& c = GetParam();
    const DrawList before = listOf(kScene), now = listOf(c.now);
    const Repaint r = repaintBetween(&before, now, kW, kH);
    EXPECT_EQ(r.whole, c.whole);
    if (c.whole) return;
    ASSERT_EQ(r.rects.size(), c.rects.size());
    // In any order: from left to right.
    std::vector<PixelBox> got = r.rects, expected = c.rects;
    const auto leftFirst = [](const PixelBox& a, const PixelBox& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); };
    std::sort(got.begin(), got.end(), leftFirst);
    std::sort(expected.begin(), expected.end(), leftFirst);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].x, expected[i].x) << i;
        EXPECT_EQ(got[i].y, expected[i].y) << i;
        EXPECT_EQ(got[i].width, expected[i].width) << i;
        EXPECT_EQ(got[i].height, expected[i].height) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepaintTest,
    ::testing::Values(
        Case{"NothingChanged", kScene, false, {}},
        // Where the sprite was and where it is, a pixel wider on every side, in one rectangle
        // as the two overlap: x 99 to 162 (100.5 - 1 floored, 160.5 + 1 ceiled).
        Case{"SpriteMovedALittle", changed([](auto& q) { q[1].x += 10; }), false, {{99, 199, 63, 42}}},
        Case{"SpriteFaded", changed([](auto& q) { q[1].alpha = 128; }), false, {{99, 199, 53, 42}}},
        Case{"TwoChangesApart",
             changed([](auto& q) { q[1].alpha = 0; q[2].alpha = 10; }),
             false,
             {{99, 199, 53, 42}, {699, 99, 122, 82}}},
        Case{"SpriteLeavingTheScreenIsCutAtItsEdge", changed([](auto& q) { q[2].x = 1000; }), false,
             {{699, 99, 122, 82}, {999, 99, 25, 82}}},
        Case{"SpriteMovedFarOffTheScreen", changed([](auto& q) { q[1].x = 5000; }), false, {{99, 199, 53, 42}}},
        Case{"BackgroundChanged", changed([](auto& q) { q[0].alpha = 200; }), true, {}},
        // Pictures drawn over and under it stay in their order: only its place is drawn again.
        Case{"OtherPicture", changed([](auto& q) { q[1].texture = 9; }), false, {{99, 199, 53, 42}}},
        Case{"OtherBlend", changed([](auto& q) { q[1].blend = Blend::Additive; }), false, {{99, 199, 53, 42}}},
        Case{"BatchGrew", changed([](auto& q) { q[1].count = 3; }), false, {{99, 199, 153, 42}}},
        Case{"BatchAdded", changed([](auto& q) { q.push_back({4, 10, 10, 5, 5}); }), false, {{9, 9, 7, 7}}},
        Case{"BatchAddedBetween", changed([](auto& q) { q.insert(q.begin() + 2, {4, 300, 300, 20, 20}); }), false,
             {{299, 299, 22, 22}}},
        Case{"BatchGone", changed([](auto& q) { q.pop_back(); }), false, {{699, 99, 122, 82}}},
        Case{"BatchBetweenGone", changed([](auto& q) { q.erase(q.begin() + 1); }), false, {{99, 199, 53, 42}}},
        // One picture in the place of another, and the batch after it moved.
        Case{"BatchReplacedAndTheNextMoved",
             changed([](auto& q) { q[1] = {5, 300, 300, 20, 20}; q[2].y += 5; }),
             false,
             {{99, 199, 53, 42}, {299, 299, 22, 22}, {699, 99, 122, 87}}},
        Case{"AllButTheBackgroundReplaced", {{1, 0, 0, 1024, 768}, {7, 0, 0, 900, 500}}, true, {}},
        // A render texture's pixels can change while nothing in the list does.
        Case{"DrawnFromARenderTexture", changed([](auto& q) { q[2].fromTarget = true; }), true, {}},
        Case{"NotANumber", changed([](auto& q) { q[1].x = std::nanf(""); }), true, {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(RepaintTest, NothingKnownYetIsDrawnWhole)
{
    const DrawList now = listOf(kScene);
    EXPECT_TRUE(repaintBetween(nullptr, now, kW, kH).whole);
}

TEST(RepaintTest, ChangesAllOverAreDrawnWhole)
{
    std::vector<Quad> many, moved;
    for (int i = 0; i < 40; ++i) many.push_back({TextureHandle(10 + i), float(i * 25), float(i * 18), 10, 10});
    moved = many;
    for (Quad& q : moved) q.y += 1;
    const DrawList a = listOf(many), b = listOf(moved);
    EXPECT_TRUE(repaintBetween(&a, b, kW, kH).whole); // 40 rectangles apart

    const DrawList big = listOf({{1, 0, 0, 1024, 768}, {2, 0, 0, 900, 500}});
    const DrawList bigMoved = listOf({{1, 0, 0, 1024, 768}, {2, 2, 0, 900, 500}});
    EXPECT_TRUE(repaintBetween(&big, bigMoved, kW, kH).whole); // more than half of the picture
}

// A burst goes live with the pictures drawn after it over it, and with what is drawn after
// those over them; pictures under it, beside it or over it only off the target stay.
TEST(RepaintTest, WhatChangesEveryFrameGoesLiveWithWhatIsDrawnOverIt)
{
    Quad burst{5, 400, 300, 20, 20, 255, false, Blend::Additive, 6, true}; // 400 to 520 wide
    DrawList list = listOf({{1, 0, 0, 1024, 768},      // the background, under it
                            {2, 410, 290, 30, 30},     // under it
                            burst,                     //
                            {3, 500, 310, 40, 40},     // over it
                            {4, 530, 340, 40, 40},     // over the one over it
                            {6, 700, 100, 50, 50},     // beside it
                            {7, 380, -400, 200, 400},  // over it off the target only
                            {8, 1000, 700, 20, 20}});  // beside it
    DrawList live;
    list.moveChangingInto(live, {0, 0, kW, kH}, [](const DrawBatch& b) { return b.everyFrame; });
    std::vector<TextureHandle> stayed, went;
    for (const DrawBatch& b : list.batches()) stayed.push_back(b.texture);
    for (const DrawBatch& b : live.batches()) went.push_back(b.texture);
    EXPECT_EQ(stayed, (std::vector<TextureHandle>{1, 2, 6, 7, 8}));
    EXPECT_EQ(went, (std::vector<TextureHandle>{5, 3, 4}));
}

} // namespace
