/*
 * Builds the quads and triangle fans that lay flat colour or a kept scene picture over a frame.
 * The fills send target pixels straight to the renderer, while the picture functions work in world
 * coordinates and hand their triangles to the DrawContext. Texture coordinates come from running
 * each world point through the context's own mapping, so a picture lines up only if it was drawn
 * with that mapping at targetSize.
 */
#include "engine/runtime/FrameOverlays.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/scene/DrawContext.h"

namespace eng::frame {

void fillBlack(Renderer& renderer, const PixelBox& p) { fill(renderer, p, Color3B{0, 0, 0}); }

void fill(Renderer& renderer, const PixelBox& p, Color3B c)
{
    const float x0 = float(p.x), y0 = float(p.y), x1 = float(p.x + p.width), y1 = float(p.y + p.height);
    const Vertex v[4] = {{x0, y0, 0, 0, c.r, c.g, c.b, 255}, {x1, y0, 0, 0, c.r, c.g, c.b, 255},
                         {x1, y1, 0, 0, c.r, c.g, c.b, 255}, {x0, y1, 0, 0, c.r, c.g, c.b, 255}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(0, v, 4, indices, 6, Blend::Alpha);
}

namespace {
// A world point with the texture coordinates of where it landed in the off-screen picture.
Vertex pictureVertex(const DrawContext& ctx, Vec2 world, Size targetSize, uint8_t alpha)
{
    const Vec2 px = ctx.worldToTarget().apply(world);
    // A target without width or height gives coordinate 0 instead of a division by zero.
    const float u = targetSize.width > 0 ? px.x / targetSize.width : 0;
    const float v = targetSize.height > 0 ? px.y / targetSize.height : 0;
    return {world.x, world.y, u, v, 255, 255, 255, alpha};
}
} // namespace

void drawPicture(DrawContext& ctx, TextureHandle picture, Size design, Size targetSize, uint8_t alpha, Blend blend)
{
    if (alpha == 0) return;
    const std::vector<Vertex> v = {pictureVertex(ctx, {0, 0}, targetSize, alpha),
                                   pictureVertex(ctx, {design.width, 0}, targetSize, alpha),
                                   pictureVertex(ctx, {design.width, design.height}, targetSize, alpha),
                                   pictureVertex(ctx, {0, design.height}, targetSize, alpha)};
    ctx.drawTriangles(picture, v, {0, 1, 2, 0, 2, 3}, blend);
}

void drawPictureWedge(DrawContext& ctx, TextureHandle picture, Size design, Size targetSize, float fraction)
{
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (fraction <= 0) return;
    const double pi = std::numbers::pi;
    const double sweep = fraction * 2 * pi;
    const double hw = design.width / 2, hh = design.height / 2;
    // Angles clockwise from twelve o'clock (y up) at which the hand passes a corner: the fan
    // bends there so each triangle's outer edge lies along one side of the rectangle.
    const double corner = std::atan2(hw, hh);
    std::vector<double> angles = {0};
    for (double a : {corner, pi - corner, pi + corner, 2 * pi - corner}) {
        // Strictly less, since the sweep's own angle is added below: a hand resting on a corner
        // gives one point there, not two.
        if (a < sweep) angles.push_back(a);
    }
    angles.push_back(sweep);

    const Vec2 centre(static_cast<float>(hw), static_cast<float>(hh));
    std::vector<Vertex> v = {pictureVertex(ctx, centre, targetSize, 255)};
    // Each ray from the centre is stretched until it meets the nearer side. For a 400 x 300 design
    // at a quarter turn, the angles 0, about 53 and 90 degrees give (200, 300), (400, 300) and
    // (400, 150).
    for (double a : angles) {
        const double dx = std::sin(a), dy = std::cos(a);
        // A ray parallel to a side never reaches it; the huge distance lets the other side win the
        // minimum.
        const double sx = std::abs(dx) > 1e-12 ? hw / std::abs(dx) : 1e30;
        const double sy = std::abs(dy) > 1e-12 ? hh / std::abs(dy) : 1e30;
        const double s = std::min(sx, sy);
        v.push_back(pictureVertex(ctx, {static_cast<float>(hw + dx * s), static_cast<float>(hh + dy * s)}, targetSize, 255));
    }
    std::vector<int> indices;
    // Vertex 0 is the centre, shared by every triangle; a full turn has six rim points and so five
    // triangles.
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    ctx.drawTriangles(picture, v, indices, Blend::Alpha);
}

} // namespace eng::frame
