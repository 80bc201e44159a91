/*
 * Keeps the scene tree: who owns whom, where each node stands, and when it runs, listens and
 * draws. A parent holds references to its children, while a child has a bare pointer back, cleared
 * when they part. Entering and leaving spread down through onEnter() and onExit(), which resume
 * and pause the actions and timers that the shared node context holds for a node; cleanup() drops
 * them for good. Placement and opacity are worked out on demand, by climbing the parents or, in
 * visit(), on the way down.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/NodeContext.h"
#include "engine/scene/Touch.h"
#include "engine/services/Scheduler.h"

namespace eng {

namespace {
std::atomic<long> g_liveNodes{0};
// Breaks ties between siblings of equal z: who was added first draws first.
uint64_t g_arrival = 0;
} // namespace

RefPtr<Node> Node::create() { return makeRef<Node>(); }

Node::Node() { g_liveNodes.fetch_add(1, std::memory_order_relaxed); }

Node::~Node() {
    // Children outlive us only if someone else holds them; they must not point back here.
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
    // Actions and timers are registered under this address; left behind, they would refer to a
    // dead node. The node context must therefore outlive the nodes.
    NodeContext& context = nodeContext();
    context.actions().removeAll(this);
    context.scheduler().unscheduleAll(this);
    g_liveNodes.fetch_sub(1, std::memory_order_relaxed);
}

long Node::liveNodeCount() { return g_liveNodes.load(std::memory_order_relaxed); }

// ---- hierarchy ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (child) addChild(child, child->zOrder_, child->tag_);
}

void Node::addChild(Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->tag_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) return;
    if (child->parent_) {
        logWarning("addChild: the node already has a parent; ignored");
        return;
    }
    if (child == this) return;
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    // A fresh number on each adding: a node removed and added again draws after its siblings of
    // equal z.
    child->orderOfArrival_ = ++g_arrival;
    child->parent_ = this;
    children_.emplace_back(child);
    childrenDirty_ = true;
    // Comes last, when the child is fully linked, so that an onEnter() override can already reach
    // its parent.
    if (running_) child->onEnter();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeChild(Node* child) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Keep it alive until it is out of our list, so its destructor sees a consistent tree.
    RefPtr<Node> keep = *it;
    // Exit, clean up, then unlink: overrides of the first two can still reach the parent.
    if (child->running_) child->onExit();
    child->cleanup();
    child->parent_ = nullptr;
    // Searched again because those calls may have changed the list and left `it` dangling.
    it = std::find_if(children_.begin(), children_.end(), [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void Node::removeAllChildren() {
    std::vector<RefPtr<Node>> gone;
    // The list is emptied before the call-backs run, so a child that one of them adds lands in the
    // new list and survives.
    gone.swap(children_);
    for (auto& c : gone) {
        if (c->running_) c->onExit();
        c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    // z counts first, then arrival: z 0 added 5th, z 0 added 6th and z -1 added 7th come out as
    // 7th, 5th, 6th.
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& l, const RefPtr<Node>& r) {
        if (l->zOrder_ != r->zOrder_) return l->zOrder_ < r->zOrder_;
        return l->orderOfArrival_ < r->orderOfArrival_;
    });
    childrenDirty_ = false;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    // The caller gets the live list in drawing order; adding or removing children while walking it
    // invalidates the iterators.
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    // Sorted first, so among equal tags the child drawn first wins.
    sortChildrenIfNeeded();
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

// ---- geometry -------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setPositionX(float x) { position_.x = x; }
void Node::setPositionY(float y) { position_.y = y; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
void Node::setContentSize(Size s) { contentSize_ = s; }
void Node::setScale(float s) { scaleX_ = scaleY_ = s; }
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setOpacity(uint8_t o) { opacity_ = o; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    // The arrival number stays, so among its new equals the node stands by when it was added.
    if (parent_) parent_->childrenDirty_ = true;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    // Each step rounds down: three nested nodes at 128 show at 128, 64 and 32.
    for (const Node* p = parent_; p; p = p->parent_) o = o * p->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 ap(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    // Nodes placed by their lower-left corner still scale and rotate about the anchor point,
    // which then sits at position + anchor offset.
    const Vec2 pivot = ignoreAnchor_ ? position_ + ap : position_;
    float c = 1, s = 0;
    if (rotation_ != 0) {
        const double r = rotation_ * (3.14159265358979323846 / 180.0);
        c = static_cast<float>(std::cos(r));
        s = static_cast<float>(std::sin(r));
    }
    // T(pivot) * R(clockwise) * S * T(-ap)
    AffineTransform m;
    // At 90 degrees c is 0 and s is 1, so at scale 1 the local x axis (a, b) becomes (0, -1):
    // down, which is clockwise with y up.
    m.a = c * scaleX_;
    m.b = -s * scaleX_;
    m.c = s * scaleY_;
    m.d = c * scaleY_;
    // The shift that lands the anchor point on the pivot. Size 100 by 50, anchor 0.5, position
    // (10, 20), anchor ignored, scale 2: ap is (50, 25), pivot (60, 45) and the shift (-40, -5),
    // so the middle stays at (60, 45) while the corner moves out.
    m.tx = pivot.x - (m.a * ap.x + m.c * ap.y);
    m.ty = pivot.y - (m.b * ap.x + m.d * ap.y);
    return m;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The parent's transform goes on the left because it applies after the node's own.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    const AffineTransform t = getNodeToWorldTransform();
    // A zero scale here or in an ancestor flattens the plane, so no single local point answers.
    // NaN makes each ordered comparison with it false.
    if (t.isSingular()) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    return t.inverted().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- actions --------------------------------------------------------------------------------

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    // Off stage the action starts paused, and onEnter() resumes it. The pointer returned holds no
    // reference.
    nodeContext().actions().start(this, raw, !running_);
    return raw;
}

void Node::stopAllActions() { nodeContext().actions().removeAll(this); }

void Node::stopAction(Action* action) {
    if (action) nodeContext().actions().stop(this, action);
}

void Node::stopActionByTag(int tag) { nodeContext().actions().removeByTag(this, tag); }

Action* Node::getActionByTag(int tag) const { return nodeContext().actions().getByTag(this, tag); }

size_t Node::getNumberOfRunningActions() const { return nodeContext().actions().count(this); }

// ---- timers ---------------------------------------------------------------------------------

void Node::schedule(const std::string& key, TimerFn fn) {
    nodeContext().scheduler().schedule(this, key, std::move(fn), 0, false, 0, !running_);
}

void Node::schedule(const std::string& key, TimerFn fn, float interval) {
    nodeContext().scheduler().schedule(this, key, std::move(fn), interval, false, 0, !running_);
}

void Node::scheduleOnce(const std::string& key, TimerFn fn, float delay) {
    // Unlike schedule(), this sets the once flag and passes its time as the delay, not the
    // interval. Off stage the timer starts paused, as actions do.
    nodeContext().scheduler().schedule(this, key, std::move(fn), 0, true, delay, !running_);
}

void Node::unschedule(const std::string& key) { nodeContext().scheduler().unschedule(this, key); }

void Node::unscheduleAllCallbacks() { nodeContext().scheduler().unscheduleAll(this); }

bool Node::isScheduled(const std::string& key) const {
    return nodeContext().scheduler().isScheduled(this, key);
}

// ---- input ----------------------------------------------------------------------------------

void Node::addTouchListener(RefPtr<TouchListener> listener) {
    // Duplicates are not checked: a listener added twice is listed twice.
    if (listener) listeners_.push_back(std::move(listener));
}

void Node::removeTouchListener(TouchListener* listener) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const RefPtr<TouchListener>& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    RefPtr<TouchListener> keep = *it;
    listeners_.erase(it);
}

// ---- life -----------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so that a child added by one of their call-backs enters
    // at once through addChild(). The walk skips a child entered or removed meanwhile.
    running_ = true;
    NodeContext& context = nodeContext();
    context.actions().resume(this);
    context.scheduler().resumeTarget(this);
    // A child's onEnter may add or remove siblings; walk a snapshot.
    std::vector<RefPtr<Node>> kids(children_);
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Children leave before their parent is marked as stopped, the reverse of entering. The checks
    // skip those that a sibling's onExit() has already removed.
    std::vector<RefPtr<Node>> kids(children_);
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    running_ = false;
    NodeContext& context = nodeContext();
    context.actions().pause(this);
    context.scheduler().pauseTarget(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // A listener's call-backs may hold this node's ancestors; dropping it breaks the cycle.
    std::vector<RefPtr<TouchListener>> listeners;
    listeners.swap(listeners_);
    std::vector<RefPtr<Node>> kids(children_);
    // Reaches the whole subtree, running or not; a node added again later starts without its old
    // actions and timers.
    for (auto& c : kids) c->cleanup();
}

// ---- drawing --------------------------------------------------------------------------------

void Node::visit() {
    DrawContext* ctx = nodeContext().drawingInto();
    if (!ctx) return;
    // Started outside a parent's walk, the node must fetch the transform and opacity that the walk
    // would have passed down.
    if (parent_)
        visit(*ctx, parent_->getNodeToWorldTransform(), parent_->getDisplayedOpacity());
    else
        visit(*ctx, AffineTransform::identity(), 255);
}

void Node::visit(DrawContext& ctx, const AffineTransform& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    const auto opacity = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    sortChildrenIfNeeded();
    size_t i = 0;
    // Children of negative z go under the node's own drawing, the rest over it: z -1, 0 and 3 draw
    // as -1, the node, 0, 3. `i` carries on into the second loop, which relies on the sort above.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(ctx, toWorld, opacity);
    draw(ctx, toWorld, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(ctx, toWorld, opacity);
}

// A plain node shows nothing itself and serves to group its children.
void Node::draw(DrawContext&, const AffineTransform&, uint8_t) {}

} // namespace eng
