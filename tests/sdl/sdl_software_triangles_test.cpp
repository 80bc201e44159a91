// What SDL's software renderer is handed: plain rectangles as copies, everything else as
// triangles of their own, cut small enough for its arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/sdl/SoftwareTriangles.h"

using namespace eng;
using eng::sdl::SoftwareDrawing;

namespace {

constexpr Size kScreen{1024, 768};

// A quad as the engine draws one: lower left, lower right, upper right, upper left on the
// screen (y down), triangles 0 1 2 and 0 2 3; `turns` quarter turns of the picture.
std::vector<Vertex> quad(float x0, float y0, float x1, float y1, int turns = 0, bool mirrored = false,
                         uint8_t alpha = 255) {
    const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y1, y1, y0, y0};
    std::vector<Vertex> v;
    for (int i = 0; i < 4; ++i) {
        int k = (i + turns) % 4;
        if (mirrored) k = (5 - k) % 4; // left and right swapped
        v.push_back({xs[i], ys[i], us[k], vs[k], 255, 255, 255, alpha});
    }
    return v;
}
const std::vector<int> kQuadIndices = {0, 1, 2, 0, 2, 3};

double twiceArea(const Vertex& a, const Vertex& b, const Vertex& c) {
    return std::abs(double(b.x - a.x) * double(c.y - a.y) - double(b.y - a.y) * double(c.x - a.x));
}

} // namespace

TEST(SoftwareTriangles, PlainRectanglesAreCopiedAndTheRestRasterised) {
    struct Case {
        const char* what;
        std::vector<Vertex> vertices;
        int textureWidth, textureHeight;
        bool copied;
    };
    const Case cases[] = {
        {"a picture where it is", quad(100, 200, 180, 240), 8, 4, true},
        {"scaled inside the screen", quad(0, 0, 1024, 768), 512, 384, true},
        {"unscaled, partly off the screen", quad(-50, -20, 974, 748), 1024, 768, true},
        {"untextured", quad(0, 0, 2048, 2048), 0, 0, true},
        {"turned a quarter", quad(100, 100, 140, 180, 1), 8, 8, false},
        {"turned a half", quad(100, 100, 140, 180, 2), 8, 8, false},
        {"mirrored", quad(100, 100, 140, 180, 0, true), 8, 8, false},
        {"scaled past the screen's edges", quad(-512, -384, 1536, 1152), 1024, 768, false},
    };
    SoftwareDrawing reused; // one renderer's, from draw to draw: what it keeps must not leak into the next
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareDrawing d;
        ASSERT_TRUE(sdl::softwareDrawing(c.vertices.data(), 4, kQuadIndices.data(), 6, c.textureWidth,
                                         c.textureHeight, kScreen, d));
        ASSERT_TRUE(sdl::softwareDrawing(c.vertices.data(), 4, kQuadIndices.data(), 6, c.textureWidth,
                                         c.textureHeight, kScreen, reused));
        EXPECT_EQ(reused.copies.size(), d.copies.size());
        EXPECT_EQ(reused.triangles.size(), d.triangles.size());
        if (c.copied) {
            ASSERT_EQ(d.copies.size(), 1u);
            EXPECT_TRUE(d.triangles.empty());
            const SoftwareDrawing::Copy& copy = d.copies[0];
            EXPECT_EQ(copy.x0, c.vertices[0].x);
            EXPECT_EQ(copy.y1, c.vertices[0].y);
            EXPECT_EQ(copy.texels.width, c.textureWidth);
            EXPECT_EQ(copy.texels.height, c.textureHeight);
        } else {
            EXPECT_TRUE(d.copies.empty());
            EXPECT_GE(d.triangles.size(), 6u);
            EXPECT_EQ(d.triangles.size() % 3, 0u);
        }
    }
}

TEST(SoftwareTriangles, BigTrianglesOfBigPicturesAreCutAllAlikeAndCoverTheSame) {
    // Half a screen of a background, turned a half so that it is rasterised.
    const std::vector<Vertex> v = quad(0, 0, 1024, 768, 2);
    SoftwareDrawing d;
    ASSERT_TRUE(sdl::softwareDrawing(v.data(), 4, kQuadIndices.data(), 6, 1024, 768, kScreen, d));
    ASSERT_GT(d.triangles.size(), 6u);
    double area = 0, largest = 0;
    for (size_t i = 0; i < d.triangles.size(); i += 3) {
        const double a = twiceArea(d.triangles[i], d.triangles[i + 1], d.triangles[i + 2]);
        area += a;
        largest = std::max(largest, a);
    }
    EXPECT_DOUBLE_EQ(area, 2.0 * 1024 * 768);
    // Below the rasteriser's limit: twice the area, in half pixels, times the picture's side.
    EXPECT_LT(largest * 4 * 1024, 2147483648.0);
    // Every piece has a texture coordinate that is the screen position's, as before the cut.
    for (const Vertex& p : d.triangles) {
        EXPECT_FLOAT_EQ(p.u, 1 - p.x / 1024);
        EXPECT_FLOAT_EQ(p.v, 1 - p.y / 768);
    }
    // Zoomed a thousand times, what the cuts cannot make small enough is left out.
    const std::vector<Vertex> huge = quad(-512000, -384000, 512000, 384000, 2);
    ASSERT_TRUE(sdl::softwareDrawing(huge.data(), 4, kQuadIndices.data(), 6, 1024, 768, kScreen, d));
    for (size_t i = 0; i < d.triangles.size(); i += 3) {
        EXPECT_LT(twiceArea(d.triangles[i], d.triangles[i + 1], d.triangles[i + 2]) * 4 * 1024, 2147483648.0);
    }
    // Small triangles of the same picture need no cut.
    const std::vector<Vertex> small = quad(0, 0, 200, 100, 2);
    ASSERT_TRUE(sdl::softwareDrawing(small.data(), 4, kQuadIndices.data(), 6, 1024, 768, kScreen, d));
    EXPECT_EQ(d.triangles.size(), 6u);
}

TEST(SoftwareTriangles, KeepsTheOrderOfCopiesAndTrianglesAndRefusesBadIndices) {
    // A copy, a turned quad, a copy: drawn in that order.
    std::vector<Vertex> v = quad(0, 0, 10, 10);
    for (const Vertex& p : quad(20, 0, 30, 10, 1)) v.push_back(p);
    for (const Vertex& p : quad(40, 0, 50, 10)) v.push_back(p);
    std::vector<int> indices;
    for (int q = 0; q < 3; ++q)
        for (int k : kQuadIndices) indices.push_back(4 * q + k);
    SoftwareDrawing d;
    ASSERT_TRUE(sdl::softwareDrawing(v.data(), int(v.size()), indices.data(), int(indices.size()), 8, 8, kScreen, d));
    ASSERT_EQ(d.copies.size(), 2u);
    EXPECT_EQ(d.copies[0].after, 0u);
    EXPECT_EQ(d.copies[0].x0, 0);
    EXPECT_EQ(d.copies[1].after, 6u);
    EXPECT_EQ(d.copies[1].x0, 40);
    EXPECT_EQ(d.triangles.size(), 6u);

    const int outside[6] = {0, 1, 2, 0, 2, 4};
    EXPECT_FALSE(sdl::softwareDrawing(v.data(), 4, outside, 6, 8, 8, kScreen, d));
}
