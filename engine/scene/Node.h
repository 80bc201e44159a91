#pragma once
// The node is the scene graph's building block: it has a geometry, a place in the hierarchy,
// actions and timers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Action;
class DrawContext;
class TouchListener;

class Node : public Ref {
public:
    static RefPtr<Node> create();
    Node();
    ~Node() override;

    // ---- hierarchy -------------------------------------------------------------------------
    // Children draw in order of (z-order, order of adding); negative z draws before the parent.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    void addChild(Node* child, int zOrder, int tag);
    // Stops the node's actions and timers (and those of its subtree) and releases it.
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    // In drawing order.
    const std::vector<RefPtr<Node>>& getChildren() const;
    Node* getChildByTag(int tag) const;

    // ---- geometry (parent space, design units, y up) ---------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x);
    void setPositionY(float y);
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Fractions of the content size.
    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees; positive turns clockwise.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity times every ancestor's, /255 at each level.
    uint8_t getDisplayedOpacity() const;
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return zOrder_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    // Layers, scenes and menus put their lower-left corner at the position (they still
    // scale and rotate about the anchor point).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Scales and rotates about the anchor point, puts the anchor point at the position.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    // World point into this node's space. When the node-to-world transform is singular
    // (some ancestor has scale 0) the result is NaN, which no rectangle contains.
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle through the node-to-parent transform, axis-aligned, in the
    // parent's coordinates; visible or not.
    Rect getBoundingBox() const;

    // ---- actions ---------------------------------------------------------------------------
    // Starts `action` on this node; it takes its first step in the next frame.
    // Actions of one node advance in the order they were started.
    Action* runAction(RefPtr<Action> action);
    // Cancels every action of this node; nothing of them runs later.
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- timers ----------------------------------------------------------------------------
    // Keyed by name per node. Scheduling a key that is already scheduled updates it; a key
    // never runs twice in one frame. A timer scheduled during frame n counts from frame n+1.
    // Callbacks get the elapsed time since their last call (or since scheduling).
    using TimerFn = std::function<void(float)>;
    void schedule(const std::string& key, TimerFn fn);                  // every frame
    void schedule(const std::string& key, TimerFn fn, float interval);  // every `interval` s
    void scheduleOnce(const std::string& key, TimerFn fn, float delay); // once after `delay`
    void unschedule(const std::string& key); // safe from inside the callback
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // ---- input -----------------------------------------------------------------------------
    // Touch listeners belong to nodes; a node that is not running gets nothing.
    void addTouchListener(RefPtr<TouchListener> listener);
    void removeTouchListener(TouchListener* listener);
    const std::vector<RefPtr<TouchListener>>& getTouchListeners() const { return listeners_; }

    // ---- life ------------------------------------------------------------------------------
    // A node runs while it is in the tree of a running scene; its actions and timers tick
    // and its listeners hear only then.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops the actions and timers of this node and its subtree and drops the touch
    // listeners added to them (a layer's and a menu's own listeners stay).
    virtual void cleanup();

    // ---- drawing ---------------------------------------------------------------------------
    // Draws this subtree, under its full world transform, into the current draw target
    // (the screen, or the render texture between its begin() and end()).
    void visit();
    // Subtree drawing with an explicit parent transform and opacity.
    virtual void visit(DrawContext& ctx, const AffineTransform& parentToWorld, uint8_t parentOpacity);
    // Own content only; nothing for a plain node.
    virtual void draw(DrawContext& ctx, const AffineTransform& nodeToWorld, uint8_t displayedOpacity);

    // Number of Node objects alive (for leak checks in tests).
    static long liveNodeCount();

protected:
    Node* parent_ = nullptr;

private:
    void sortChildrenIfNeeded() const;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool running_ = false;
    int zOrder_ = 0;
    int tag_ = -1;
    uint64_t orderOfArrival_ = 0;
    mutable bool childrenDirty_ = false;
    mutable std::vector<RefPtr<Node>> children_;
    std::vector<RefPtr<TouchListener>> listeners_;
};

} // namespace eng
