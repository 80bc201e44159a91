#include "engine/runtime/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace eng {

namespace {
struct Claim {
    RefPtr<Node> node;
    RefPtr<TouchListener> listener;
};

// Calls `fn` for every running node under `node` in drawing order: children by (z, arrival),
// those with negative z before their parent.
template <class Fn>
void walkInDrawOrder(Node* node, Fn& fn)
{
    // A node that is not running hides its whole subtree. Children must already be sorted by z:
    // with z of -1, 0 and 2 the order is -1, the parent, 0, 2. `fn` must not change the tree, as
    // the child list is held by reference.
    if (!node || !node->isRunning()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) walkInDrawOrder(children[i].get(), fn);
    fn(node);
    for (; i < children.size(); ++i) walkInDrawOrder(children[i].get(), fn);
}

// Asked again right before each call, because an earlier handler may have stopped the node or
// disabled the listener.
bool canHear(const Claim& c) { return c.node->isRunning() && c.listener->enabled; }
} // namespace

struct EventDispatcher::Impl {
    std::map<int, std::vector<Claim>> claims; // by finger
    std::vector<Claim> candidates;            // reused between touch-downs
    std::map<int, Vec2> downAt;               // where each claimed finger came down, view pixels
    // Tap-to-carry: the finger whose touch a tap carries on (-1: none), where it is now, and
    // the fingers whose touch-down released it, whose moves and release go nowhere.
    int carried = -1;
    Vec2 carriedView, carriedWorld;
    std::vector<int> spent;
    // One-switch play: the scene a switch's touch came down on.
    Scene* switchScene = nullptr;

    bool carriedCanHear() const
    {
        auto it = claims.find(carried);
        if (it == claims.end()) return false;
        for (const Claim& c : it->second)
            if (canHear(c)) return true;
        return false;
    }
    // A carried touch being let go: its release is not held again.
    bool letGo = false;
    void letGoOf(EventDispatcher& events, int id, Vec2 view, Vec2 world, bool moveThere)
    {
        letGo = true;
        if (moveThere) events.touchMove(id, view, world);
        events.touchUp(id, view, world);
        letGo = false;
    }
    bool isSpent(int id) const { return std::find(spent.begin(), spent.end(), id) != spent.end(); }
};

bool EventDispatcher::isCarryingOnTap() const { return impl_->carried >= 0 && impl_->carriedCanHear(); }

void EventDispatcher::setTapToCarry(bool on)
{
    tapToCarry_ = on;
    if (!on && impl_->carried >= 0) {
        // Let go where it is, as a release there would.
        const Vec2 view = impl_->carriedView, world = impl_->carriedWorld;
        const int id = impl_->carried;
        impl_->carried = -1;
        impl_->letGoOf(*this, id, view, world, false);
    }
}

void EventDispatcher::pointerMove(Vec2 viewLocation, Vec2 world)
{
    if (!enabled_ || impl_->carried < 0) return;
    impl_->carriedView = viewLocation;
    impl_->carriedWorld = world;
    touchMove(impl_->carried, viewLocation, world);
}

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::touchDown(Scene* scene, int id, Vec2 viewLocation, Vec2 world)
{
    if (!enabled_ || !scene) return;
    if (touchSwitchKey_ && id != kNavigationFinger) {
        impl_->switchScene = scene;
        return;
    }
    if (impl_->carried >= 0) {
        const int carried = impl_->carried;
        const bool hears = impl_->carriedCanHear();
        impl_->carried = -1;
        if (hears) {
            // The next tap anywhere lets the carried thing go there.
            impl_->letGoOf(*this, carried, viewLocation, world, true);
            impl_->spent.push_back(id);
            return;
        }
        // What carried it is gone (the screen was left): this touch is a touch of its own.
        impl_->claims.erase(carried);
    }
    std::erase(impl_->spent, id);
    // A new touch-down with a finger that is still claimed ends the old touch silently.
    impl_->claims.erase(id);

    std::vector<Claim> candidates;
    candidates.swap(impl_->candidates);
    candidates.clear();
    auto collect = [&](Node* n) {
        const auto& listeners = n->getTouchListeners();
        if (listeners.empty()) return;
        // A node squeezed to nothing (some ancestor at scale 0) hits nothing.
        if (n->getNodeToWorldTransform().isSingular()) return;
        for (const auto& l : listeners) {
            if (l->enabled) candidates.push_back({RefPtr<Node>(n), l});
        }
    };
    walkInDrawOrder(static_cast<Node*>(scene), collect);

    Touch touch{id, viewLocation, world};
    std::vector<Claim> claimed;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (!canHear(*it) || !it->listener->onTouchBegan) continue;
        if (!it->listener->onTouchBegan(&touch)) continue;
        claimed.push_back(*it);
        if (it->listener->swallowTouches) break;
    }
    if (!claimed.empty()) {
        impl_->claims[id] = std::move(claimed);
        impl_->downAt[id] = viewLocation;
    }
    candidates.clear();
    impl_->candidates.swap(candidates);
}

void EventDispatcher::touchMove(int id, Vec2 viewLocation, Vec2 world)
{
    if (!enabled_ || impl_->isSpent(id)) return;
    if (id == impl_->carried) {
        impl_->carriedView = viewLocation;
        impl_->carriedWorld = world;
    }
    auto it = impl_->claims.find(id);
    if (it == impl_->claims.end()) return;
    const std::vector<Claim> claimed = it->second; // handlers may start or end touches
    Touch touch{id, viewLocation, world};
    for (const auto& c : claimed) {
        if (canHear(c) && c.listener->onTouchMoved) c.listener->onTouchMoved(&touch);
    }
}

void EventDispatcher::touchUp(int id, Vec2 viewLocation, Vec2 world)
{
    if (!enabled_) return;
    if (touchSwitchKey_ && id != kNavigationFinger && impl_->claims.find(id) == impl_->claims.end()) {
        Scene* scene = impl_->switchScene;
        impl_->switchScene = nullptr;
        if (scene && scene->isRunning()) keyReleased(scene, touchSwitchKey_);
        return;
    }
    if (impl_->isSpent(id)) {
        std::erase(impl_->spent, id);
        return;
    }
    if (id == impl_->carried) return; // its release is the next tap
    auto it = impl_->claims.find(id);
    if (it == impl_->claims.end()) return;
    if (tapToCarry_ && id != kNavigationFinger && !impl_->letGo) {
        const auto down = impl_->downAt.find(id);
        const bool tap = down != impl_->downAt.end() && std::hypot(down->second.x - viewLocation.x, down->second.y - viewLocation.y) <= tapSlop;
        bool holds = false;
        for (const auto& c : it->second)
            if (canHear(c) && c.listener->holdsOnTap && c.listener->holdsOnTap()) holds = true;
        if (tap && holds) {
            impl_->carried = id;
            impl_->carriedView = viewLocation;
            impl_->carriedWorld = world;
            return;
        }
    }
    impl_->downAt.erase(id);
    const std::vector<Claim> claimed = std::move(it->second);
    impl_->claims.erase(it);
    Touch touch{id, viewLocation, world};
    for (const auto& c : claimed) {
        if (canHear(c) && c.listener->onTouchEnded) c.listener->onTouchEnded(&touch);
    }
}

void EventDispatcher::touchCancelAll()
{
    auto claims = std::move(impl_->claims);
    impl_->claims.clear();
    impl_->downAt.clear();
    impl_->carried = -1;
    impl_->spent.clear();
    impl_->switchScene = nullptr;
    for (auto& [id, claimed] : claims) {
        Touch touch{id, {}, {}};
        for (const auto& c : claimed) {
            if (canHear(c) && c.listener->onTouchCancelled) c.listener->onTouchCancelled(&touch);
        }
    }
}

void EventDispatcher::keyReleased(Scene* scene, int keyCode)
{
    if (!enabled_ || !scene) return;
    if (keyCode == KeyCode::Back && impl_->carried >= 0) {
        // The back key lets a carried thing go where it is before it leaves.
        const int carried = impl_->carried;
        impl_->carried = -1;
        impl_->letGoOf(*this, carried, impl_->carriedView, impl_->carriedWorld, false);
        if (!enabled_) return;
    }
    std::vector<RefPtr<Layer>> layers;
    auto collect = [&](Node* n) {
        auto* layer = dynamic_cast<Layer*>(n);
        if (layer && (layer->isKeypadEnabled() || layer->isKeyboardEnabled())) layers.emplace_back(layer);
    };
    walkInDrawOrder(static_cast<Node*>(scene), collect);
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Layer* layer = it->get();
        if (layer->isRunning() && (layer->isKeypadEnabled() || layer->isKeyboardEnabled())) {
            layer->onKeyReleased(keyCode);
        }
    }
}

} // namespace eng
