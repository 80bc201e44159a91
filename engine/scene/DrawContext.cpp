/*
 * Gathers quads and triangles into batches of one texture and blend, and hands each batch to a
 * draw list or to the renderer, depending on the constructor used. Vertices are moved into target
 * space as they are added, so shapes with different node transforms can share a batch. A shape
 * that doesn't fit the open batch flushes it first, which keeps the drawing order.
 */
#include "engine/scene/DrawContext.h"

#include "engine/scene/DrawList.h"
#include "engine/services/TextureCache.h"

namespace eng {

namespace {
// Each colour channel keeps `share`/255 of itself.
void darken(uint8_t& r, uint8_t& g, uint8_t& b, uint8_t share)
{
    // Adding 127 rounds to the nearest value: 101 at share 128 becomes 51, where plain division
    // would give 50. The product is computed as int, so it doesn't overflow the byte.
    for (uint8_t* c : {&r, &g, &b}) *c = static_cast<uint8_t>((*c * share + 127) / 255);
}
} // namespace

DrawContext::DrawContext(Renderer* renderer, const AffineTransform& worldToTarget)
    : renderer_(renderer), worldToTarget_(worldToTarget) {
    // Room for 64 quads, at four vertices and six indices each, before either vector has to grow.
    vertices_.reserve(256);
    indices_.reserve(384);
}

DrawContext::DrawContext(DrawList* list, const AffineTransform& worldToTarget)
    : list_(list), worldToTarget_(worldToTarget) {
    vertices_.reserve(256);
    indices_.reserve(384);
}

// The list or renderer must outlive the context, since the last batch may reach it only here.
DrawContext::~DrawContext() { flush(); }

void DrawContext::drawQuad(Texture* texture, const Rect& local, const AffineTransform& nodeToWorld, float u0, float v0,
                           float u1, float v1, Color4B color, Blend blend) {
    if (color.a == 0) return; // nothing to see
    const TextureHandle handle = texture ? texture->handle() : 0;
    // This comes before the batch fields are overwritten, because flush() submits the gathered
    // vertices under the old texture and blend.
    if (!vertices_.empty() && (handle != batchTexture_ || blend != batchBlend_ || splitsFromBatch())) flush();
    batchTexture_ = handle;
    batchBlend_ = blend;
    batchEveryFrame_ = everyFrame_;
    batchFromTarget_ = texture && texture->isRenderTarget();
    // Applied right to left: the node's transform first, then the mapping to the target.
    const AffineTransform m = worldToTarget_ * nodeToWorld;
    // Lower left, lower right, upper right, upper left; v0 is the picture's top row.
    const Vec2 corners[4] = {m.apply({local.minX(), local.minY()}), m.apply({local.maxX(), local.minY()}),
                             m.apply({local.maxX(), local.maxY()}), m.apply({local.minX(), local.maxY()})};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v1, v1, v0, v0};
    const int base = static_cast<int>(vertices_.size());
    if (brightness_ != 255) darken(color.r, color.g, color.b, brightness_);
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({corners[i].x, corners[i].y, us[i], vs[i], color.r, color.g, color.b, color.a});
    // Indices count from the start of the batch, so a second quad, with base 4, adds 4, 5, 6, 4,
    // 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    ++quads_;
}

void DrawContext::drawTriangles(TextureHandle texture, const std::vector<Vertex>& worldVertices,
                                const std::vector<int>& indices, Blend blend) {
    if (worldVertices.empty() || indices.empty()) return;
    if (!vertices_.empty() && (texture != batchTexture_ || blend != batchBlend_ || splitsFromBatch())) flush();
    // Triangles joining an open batch leave its flag alone, so a batch already holding a render
    // texture's quad stays marked and repaintBetween() still sees it.
    if (vertices_.empty()) batchFromTarget_ = false; // a plain handle: a picture or no texture
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchEveryFrame_ = everyFrame_;
    const int base = static_cast<int>(vertices_.size());
    for (Vertex v : worldVertices) {
        // The loop works on a copy of each vertex, so the caller's vertices stay in world units at
        // full brightness.
        const Vec2 p = worldToTarget_.apply({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
        if (brightness_ != 255) darken(v.r, v.g, v.b, brightness_);
        vertices_.push_back(v);
    }
    for (int i : indices) indices_.push_back(base + i);
}

void DrawContext::flush() {
    if (vertices_.empty()) return;
    const int vertexCount = static_cast<int>(vertices_.size()), indexCount = static_cast<int>(indices_.size());
    if (list_)
        list_->add(batchTexture_, batchBlend_, batchFromTarget_, vertices_.data(), vertexCount, indices_.data(), indexCount,
                   batchEveryFrame_);
    else if (renderer_)
        renderer_->drawTriangles(batchTexture_, vertices_.data(), vertexCount, indices_.data(), indexCount, batchBlend_);
    // Counts batches handed on, whether recorded in a list or drawn at once.
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

} // namespace eng
