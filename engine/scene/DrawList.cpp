/*
 * Keeps copies of drawn batches with their pixel bounds, so that they can be split, compared and
 * replayed. Each batch is measured once, when it is added; splitting and culling then work on
 * those boxes and not on triangles. The order in a list is the drawing order, and a split keeps it
 * in both lists.
 */
#include "engine/scene/DrawList.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
PixelBox boundsOf(const Vertex* v, int n)
{
    constexpr float kFar = 1e9f; // beyond any target; also where a vertex that is not a number may land
    float x0 = kFar, x1 = -kFar, y0 = kFar, y1 = -kFar;
    for (int i = 0; i < n; ++i) {
        // One bad vertex makes the box run from -1e9 to 1e9 both ways, so the batch is not culled
        // by mistake and x + width still fits an int.
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return {-1000000000, -1000000000, 2000000000, 2000000000};
        x0 = std::min(x0, v[i].x), x1 = std::max(x1, v[i].x);
        y0 = std::min(y0, v[i].y), y1 = std::max(y1, v[i].y);
    }
    // Keeps the casts below within int; a float beyond its range has no defined conversion.
    x0 = std::max(x0, -kFar), y0 = std::max(y0, -kFar), x1 = std::min(x1, kFar), y1 = std::min(y1, kFar);
    // A pixel more on every side than the vertices reach: whatever the rasteriser rounds to
    // stays inside.
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    // x from 10.2 to 19.5 gives left 9 and right edge 21, so width 12.
    return {left, top, static_cast<int>(std::ceil(x1)) + 1 - left, static_cast<int>(std::ceil(y1)) + 1 - top};
}
} // namespace

void DrawList::add(TextureHandle texture, Blend blend, bool fromTarget, const Vertex* vertices, int vertexCount,
                   const int* indices, int indexCount, bool everyFrame)
{
    if (vertexCount <= 0 || indexCount <= 0) return;
    DrawBatch& b = batches_.emplace_back();
    b.texture = texture;
    b.blend = blend;
    b.fromTarget = fromTarget;
    b.everyFrame = everyFrame;
    b.vertices.assign(vertices, vertices + vertexCount);
    b.indices.assign(indices, indices + indexCount);
    b.bounds = boundsOf(vertices, vertexCount);
}

// `live` must be another list, since it is cleared before this one is read.
void DrawList::moveChangingInto(DrawList& live, const PixelBox& target,
                                const std::function<bool(const DrawBatch&)>& changing)
{
    // A batch that stays is drawn after no batch that goes over any of the same pixels, so
    // drawing those that go after those that stay changes no pixel.
    live.clear();
    // With A, B changing, C over B and D apart, A and D stay while B and C go. A later batch over
    // C goes too, because C's box is added here.
    std::vector<PixelBox> gone;
    size_t kept = 0;
    for (size_t i = 0; i < batches_.size(); ++i) {
        // Overlap outside the target shows nowhere, so it does not force a batch to go.
        const PixelBox seen = overlap(batches_[i].bounds, target);
        const bool goes = changing(batches_[i]) ||
                          std::any_of(gone.begin(), gone.end(), [&](const PixelBox& g) { return meet(seen, g); });
        if (goes) {
            if (!seen.empty()) gone.push_back(seen);
            live.batches_.push_back(std::move(batches_[i]));
        } else {
            if (kept != i) batches_[kept] = std::move(batches_[i]);
            ++kept;
        }
    }
    batches_.resize(kept);
}

void DrawList::replay(Renderer& renderer, const PixelBox* within) const
{
    for (const DrawBatch& b : batches_) {
        if (within && !meet(b.bounds, *within)) continue;
        renderer.drawTriangles(b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                               static_cast<int>(b.indices.size()), b.blend);
    }
}

// Exact and in order: the same vertices listed differently count as a change, and so does a NaN.
bool sameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Vertex& p, const Vertex& q) {
        return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v && p.r == q.r && p.g == q.g && p.b == q.b &&
               p.a == q.a;
    });
}

PixelBox overlap(const PixelBox& a, const PixelBox& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Edges are half-open: boxes at x 0 and 10, both 10 wide, touch but do not meet.
bool meet(const PixelBox& a, const PixelBox& b)
{
    return !a.empty() && !b.empty() && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

} // namespace eng
