#include "engine/runtime/ScenePicture.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/Repaint.h"
#include "engine/runtime/TransitionDrawing.h"
#include "engine/scene/DrawContext.h"

namespace eng {

bool ScenePicture::paint(Renderer& r, Size screen, const AffineTransform& toScreen,
                         const std::function<void(DrawContext&)>& visit, int rows, TextureHandle canvas)
{
    if (target_ == 0 || size_ != screen) {
        release(&r);
        target_ = r.createTarget(static_cast<int>(screen.width), static_cast<int>(screen.height));
        size_ = screen;
    }
    if (target_ == 0) return false;
    const int w = static_cast<int>(screen.width), h = static_cast<int>(screen.height);
    rows = r.clipsExactly() ? std::clamp(rows, 0, h) : h;
    now_.clear();
    {
        DrawContext off(&now_, toScreen);
        visit(off);
    }
    if (keepsLiveTop_) {
        // Once drawn live a picture stays live: put back, it would be painted in again.
        now_.moveChangingInto(live_, {0, 0, w, h}, [this](const DrawBatch& b) {
            return b.everyFrame || (b.texture != 0 && liveTextures_.count(b.texture) > 0);
        });
        for (const DrawBatch& b : live_.batches()) {
            if (b.texture != 0) liveTextures_.insert(b.texture);
        }
    }
    r.setTarget(target_);
    if (painted_ == 0) {
        // Painted afresh: black all over first, so the rows painted in later frames need no
        // black under them.
        r.setClip(Rect());
        r.clear(0, 0, 0, 255);
    }
    const Repaint repaint = r.clipsExactly() && painted_ > 0 ? repaintBetween(&drawn_, now_, w, h) : Repaint{};
    if (repaint.whole) {
        paintWithin(r, {0, 0, w, std::max(rows, painted_)}, painted_ > 0);
    } else {
        // What changed in the rows painted before, then the rows new this frame.
        for (const PixelBox& part : repaint.rects) {
            const int bottom = std::min(part.y + part.height, painted_);
            if (bottom > part.y) paintWithin(r, {part.x, part.y, part.width, bottom - part.y}, true);
        }
        if (rows > painted_) paintWithin(r, {0, painted_, w, rows - painted_}, false);
    }
    r.setClip(Rect());
    r.setTarget(canvas);
    painted_ = std::max(painted_, rows);
    std::swap(drawn_, now_);
    return true;
}

void ScenePicture::paintWithin(Renderer& r, const PixelBox& box, bool overOld)
{
    if (box.empty()) return;
    const bool all = box.x == 0 && box.y == 0 && box.width >= int(size_.width) && box.height >= int(size_.height);
    if (all) {
        r.setClip(Rect());
        if (overOld) r.clear(0, 0, 0, 255);
        now_.replay(r);
        return;
    }
    r.setClip(Rect(float(box.x), float(box.y), float(box.width), float(box.height)));
    if (overOld) frame::fillBlack(r, box);
    now_.replay(r, &box);
}

void ScenePicture::forget()
{
    painted_ = 0;
    drawn_.clear();
    now_.clear();
    live_.clear();
    liveTextures_.clear();
}

void ScenePicture::release(Renderer* r)
{
    if (target_ != 0 && r) r->destroyTexture(target_);
    target_ = 0;
    size_ = {};
    forget();
}

} // namespace eng
