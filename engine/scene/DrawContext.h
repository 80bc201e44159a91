#pragma once
// A draw context collects what a frame draws and sends it to the renderer in batches: consecutive
// quads of one texture and blend mode go in one call.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/platform/Platform.h"

namespace eng {

class DrawList;
class Texture;

class DrawContext {
public:
    // `worldToTarget` maps world (design units, y up) to target pixels (y down).
    DrawContext(Renderer* renderer, const AffineTransform& worldToTarget);
    // Batches go to `list`, to be drawn later, instead of to a renderer.
    DrawContext(DrawList* list, const AffineTransform& worldToTarget);
    ~DrawContext(); // flushes

    const AffineTransform& worldToTarget() const { return worldToTarget_; }
    // A textured quad: the rectangle `local` (node space) through `nodeToWorld`, showing the
    // texture part uv (u0, v0, u1, v1; v0 the top row as stored), tinted and faded by colour.
    void drawQuad(Texture* texture, const Rect& local, const AffineTransform& nodeToWorld, float u0, float v0,
                  float u1, float v1, Color4B color, Blend blend);
    // Triangles already in world coordinates.
    void drawTriangles(TextureHandle texture, const std::vector<Vertex>& worldVertices,
                       const std::vector<int>& indices, Blend blend);
    void flush();
    // Every colour drawn from now on keeps `share`/255 of itself: the picture darkens as if
    // black of alpha 255 - share lay over it, with nothing more to fill. Both blends add to
    // what is under them in proportion, and the screen starts black, so darkening each
    // colour darkens the whole picture alike.
    void setBrightness(uint8_t share) { brightness_ = share; }
    // What is drawn from now on changes every frame (a burst's particles, a picture on the
    // move): a picture kept of the scene leaves it out, with what is drawn over it, and draws
    // them over the picture as they are.
    void setChangingEveryFrame(bool changing) { everyFrame_ = changing; }
    bool changingEveryFrame() const { return everyFrame_; }
    // Marks what is drawn while it lives as changing every frame when `changing`, then puts
    // the mark back as it was.
    class ChangingEveryFrame {
    public:
        ChangingEveryFrame(DrawContext& ctx, bool changing) : ctx_(ctx), was_(ctx.changingEveryFrame())
        {
            if (changing) ctx.setChangingEveryFrame(true);
        }
        ~ChangingEveryFrame() { ctx_.setChangingEveryFrame(was_); }
        ChangingEveryFrame(const ChangingEveryFrame&) = delete;
        ChangingEveryFrame& operator=(const ChangingEveryFrame&) = delete;

    private:
        DrawContext& ctx_;
        bool was_;
    };
    // Batches go to a list (and what changes every frame is told apart).
    bool recording() const { return list_ != nullptr; }
    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }

private:
    Renderer* renderer_ = nullptr;
    DrawList* list_ = nullptr;
    AffineTransform worldToTarget_;
    TextureHandle batchTexture_ = 0;
    Blend batchBlend_ = Blend::Alpha;
    bool batchFromTarget_ = false;
    bool batchEveryFrame_ = false;
    bool everyFrame_ = false;
    // What changes every frame is told apart only in a list: drawn at once, it batches as
    // anything else.
    bool splitsFromBatch() const { return recording() && everyFrame_ != batchEveryFrame_; }
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0, quads_ = 0;
    uint8_t brightness_ = 255;
};

} // namespace eng
