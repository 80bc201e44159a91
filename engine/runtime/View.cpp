#include "engine/runtime/View.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"

namespace eng {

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

Rect View::getViewportRect() const
{
    const Size design = getDesignResolutionSize();
    if (!hasDesign_ || policy_ == ResolutionPolicy::ExactFit || design.width <= 0 || design.height <= 0) {
        return {0, 0, frameSize_.width, frameSize_.height};
    }
    const float scale = std::min(frameSize_.width / design.width, frameSize_.height / design.height);
    const float w = design.width * scale, h = design.height * scale;
    return {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

Vec2 View::viewToWorld(Vec2 view) const
{
    const Size design = getDesignResolutionSize();
    const Rect vp = getViewportRect();
    if (vp.size.width <= 0 || vp.size.height <= 0) return {};
    const float sx = vp.size.width / design.width, sy = vp.size.height / design.height;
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

} // namespace eng
