#pragma once
// The view is the drawing surface as the game sees it: the frame (the screen the game was launched
// on, in pixels), the design resolution, and the surface the frame is shown on now.
//
// The frame keeps the shape it had at launch. When the surface changes size (a window resized,
// maximised or made fullscreen) the frame is shown as large as fits, in the middle, with bars
// beside it: never stretched, never cropped. Drawing and touches go through the same mapping.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

enum class ResolutionPolicy {
    ExactFit, // the design area is stretched to the frame in both directions
    ShowAll,  // aspect ratio kept; black bars fill the rest
};

class View : public Ref {
public:
    // A view for the platform's window (or headless surface), named for its title bar.
    static RefPtr<View> create(const std::string& name);
    View(const std::string& name, Size frameSize);

    const std::string& getName() const { return name_; }
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size s) { frameSize_ = s; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    bool hasDesignResolution() const { return hasDesign_; }
    Size getDesignResolutionSize() const { return hasDesign_ ? design_ : frameSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // The size in pixels of what is drawn on now; until it is set, the frame's size.
    void setSurfaceSize(Size s);
    Size getSurfaceSize() const { return hasSurface_ ? surface_ : frameSize_; }
    // Where the frame lands on the surface, in pixels (origin top left).
    Rect getFrameRect() const;
    // Where the design area lands on the surface, in pixels (origin top left).
    Rect getViewportRect() const;

    // Surface pixels (origin top left) to world (design units, origin bottom left) and back.
    Vec2 viewToWorld(Vec2 view) const;
    Vec2 worldToView(Vec2 world) const;

private:
    std::string name_;
    Size frameSize_;
    Size surface_;
    bool hasSurface_ = false;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    bool hasDesign_ = false;
};

// The mapping a frame is drawn with, from world (design units, y up) to the pixels of a target
// of `targetSize` (y down): the design area goes onto the view's viewport (stretched, or
// letterboxed with bars), scaled from the view's surface to the target's size. Without a view,
// the design area fills the whole target.
AffineTransform worldToScreen(const View* view, Size design, Size targetSize);

} // namespace eng
