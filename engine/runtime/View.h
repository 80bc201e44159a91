#pragma once
// The drawing surface as the game sees it: frame size in pixels and the design resolution.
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

    // View pixels (origin top left) to world (design units, origin bottom left) and back.
    Vec2 viewToWorld(Vec2 view) const;
    Vec2 worldToView(Vec2 world) const;
    // Where the design area lands in the frame, in pixels (origin top left).
    Rect getViewportRect() const;

private:
    std::string name_;
    Size frameSize_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    bool hasDesign_ = false;
};

} // namespace eng
