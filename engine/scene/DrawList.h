#pragma once
// What a pass drew, batch by batch, kept instead of sent: the frame painter records the incoming
// scene of a transition so that it can tell what changed since the frame before and draw only
// that again.
#include <vector>

#include "engine/platform/Platform.h"

namespace eng {

struct DrawBatch {
    TextureHandle texture = 0;
    Blend blend = Blend::Alpha;
    // Drawn from a render texture's picture, whose pixels can change between frames while
    // its handle stays.
    bool fromTarget = false;
    std::vector<Vertex> vertices; // target pixels
    std::vector<int> indices;
    PixelBox bounds; // whole pixels the vertices reach, within a pixel's margin
};

class DrawList {
public:
    void add(TextureHandle texture, Blend blend, bool fromTarget, const Vertex* vertices, int vertexCount,
             const int* indices, int indexCount);
    const std::vector<DrawBatch>& batches() const { return batches_; }
    void clear() { batches_.clear(); }
    // Draws every batch, or only those whose bounds meet `within`.
    void replay(Renderer& renderer, const PixelBox* within = nullptr) const;

private:
    std::vector<DrawBatch> batches_;
};

bool sameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b);
bool meet(const PixelBox& a, const PixelBox& b);

} // namespace eng
