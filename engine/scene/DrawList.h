#pragma once
// A draw list keeps what a pass drew, batch by batch, instead of sending it: the frame painter
// records the incoming scene of a transition so that it can tell what changed since the frame
// before and draw only that again.
#include <functional>
#include <vector>

#include "engine/platform/Platform.h"

namespace eng {

struct DrawBatch {
    TextureHandle texture = 0;
    Blend blend = Blend::Alpha;
    // The batch is drawn from a render texture's picture, whose pixels can change between frames
    // while its handle stays.
    bool fromTarget = false;
    // The batch is drawn by a node that changes every frame (a burst's particles).
    bool everyFrame = false;
    std::vector<Vertex> vertices; // in target pixels
    std::vector<int> indices;
    PixelBox bounds; // the vertices reach these whole pixels, within a pixel's margin
};

class DrawList {
public:
    void add(TextureHandle texture, Blend blend, bool fromTarget, const Vertex* vertices, int vertexCount,
             const int* indices, int indexCount, bool everyFrame = false);
    const std::vector<DrawBatch>& batches() const { return batches_; }
    void clear() { batches_.clear(); }
    // Moves into `live` (emptied first), in their order, the batches `changing` picks and
    // those drawn after one of them over some of its pixels on `target`: drawn after the
    // batches that stay, they look the same.
    void moveChangingInto(DrawList& live, const PixelBox& target, const std::function<bool(const DrawBatch&)>& changing);
    // Draws every batch, or only those whose bounds meet `within`.
    void replay(Renderer& renderer, const PixelBox* within = nullptr) const;

private:
    std::vector<DrawBatch> batches_;
};

bool sameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b);
bool meet(const PixelBox& a, const PixelBox& b);
// Returns the pixels both boxes hold; the box is empty when they do not meet.
PixelBox overlap(const PixelBox& a, const PixelBox& b);

} // namespace eng
