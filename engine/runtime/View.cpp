/*
 * Works out where the game's picture lands on the surface and converts points between surface
 * pixels and design units. Everything derives from getViewportRect(), which fits the frame into
 * the surface and then, under ShowAll, the design area into that frame. Touches and drawing both
 * scale by this rectangle, so they agree. Nothing is cached: a setter shows its effect at the next
 * call.
 */
#include "engine/runtime/View.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"

namespace eng {

namespace {
// `inner`'s shape as large as fits in `outer`, in its middle.
Rect fitInside(Size inner, Rect outer)
{
    if (inner.width <= 0 || inner.height <= 0) return outer;
    // The smaller ratio decides, so neither side overflows. A 1024 by 768 shape in 1920 by 1080
    // takes min(1.875, 1.40625), becoming 1440 by 1080 with 240 left over on each side.
    const float scale = std::min(outer.size.width / inner.width, outer.size.height / inner.height);
    const float w = inner.width * scale, h = inner.height * scale;
    return {outer.origin.x + (outer.size.width - w) / 2, outer.origin.y + (outer.size.height - h) / 2, w, h};
}
} // namespace

RefPtr<View> View::create(const std::string& name)
{
    Platform* platform = Director::getInstance().getPlatform();
    const Size frame = platform ? platform->frameSize() : Size(1024, 768);
    return makeRef<View>(name, frame);
}

View::View(const std::string& name, Size frameSize) : name_(name), frameSize_(frameSize) {}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0) return;
    design_ = {width, height};
    policy_ = policy;
    hasDesign_ = true;
}

void View::setSurfaceSize(Size s)
{
    if (s.width <= 0 || s.height <= 0) return; // a minimised window keeps the last mapping
    surface_ = s;
    hasSurface_ = true;
}

Rect View::getFrameRect() const
{
    const Size surface = getSurfaceSize();
    return fitInside(frameSize_, {0, 0, surface.width, surface.height});
}

Rect View::getViewportRect() const
{
    const Rect frame = getFrameRect();
    // With no design set, the frame's own size serves as the design size, so fitting would change
    // nothing.
    if (!hasDesign_ || policy_ == ResolutionPolicy::ExactFit) return frame;
    return fitInside(design_, frame);
}

Vec2 View::viewToWorld(Vec2 view) const
{
    const Size design = getDesignResolutionSize();
    const Rect vp = getViewportRect();
    if (vp.size.width <= 0 || vp.size.height <= 0) return {};
    const float sx = vp.size.width / design.width, sy = vp.size.height / design.height;
    // The y axis flips: at a scale of 1.40625 with the viewport's top at 0, view y 270 is 192
    // units down, so a 768 high design gives world y 576.
    return {(view.x - vp.origin.x) / sx, design.height - (view.y - vp.origin.y) / sy};
}

Vec2 View::worldToView(Vec2 world) const
{
    const Size design = getDesignResolutionSize();
    const Rect vp = getViewportRect();
    if (design.width <= 0 || design.height <= 0) return {};
    const float sx = vp.size.width / design.width, sy = vp.size.height / design.height;
    return {vp.origin.x + world.x * sx, vp.origin.y + (design.height - world.y) * sy};
}

AffineTransform worldToScreen(const View* view, Size design, Size targetSize)
{
    Rect vp{0, 0, targetSize.width, targetSize.height};
    if (view) {
        const Size f = view->getSurfaceSize();
        const Rect r = view->getViewportRect();
        const float kx = f.width > 0 ? targetSize.width / f.width : 1;
        const float ky = f.height > 0 ? targetSize.height / f.height : 1;
        vp = {r.origin.x * kx, r.origin.y * ky, r.size.width * kx, r.size.height * ky};
    }
    if (design.width <= 0 || design.height <= 0) return AffineTransform::identity();
    const float sx = vp.size.width / design.width, sy = vp.size.height / design.height;
    // World y 0 lands on the viewport's bottom edge and world y design.height on its top.
    return {sx, 0, 0, -sy, vp.origin.x, vp.origin.y + design.height * sy};
}

} // namespace eng
