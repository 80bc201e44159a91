/*
 * Turns finger and key input into calls on the listeners and layers of a scene's running nodes. A
 * touch-down walks the scene in drawing order, then asks the listeners from the topmost down;
 * those that accept claim the finger. Moves and the touch-up look up that claim by finger id and
 * go straight to its listeners, with no new walk. Keys claim nothing and walk the scene each time.
 */
#include "engine/runtime/EventDispatcher.h"

#include <map>
#include <vector>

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
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::touchDown(Scene* scene, int id, Vec2 viewLocation, Vec2 world)
{
    if (!enabled_ || !scene) return;
    // A new touch-down with a finger that is still claimed ends the old touch silently.
    impl_->claims.erase(id);

    // Working on a local list keeps the loop below valid if a handler starts another touch-down;
    // swapping it back keeps its capacity.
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
        // A listener without onTouchBegan never claims, so it gets no later events of the touch
        // either.
        if (!canHear(*it) || !it->listener->onTouchBegan) continue;
        if (!it->listener->onTouchBegan(&touch)) continue;
        claimed.push_back(*it);
        // Swallowing counts only after a claim: a listener that declines lets the touch through to
        // those beneath.
        if (it->listener->swallowTouches) break;
    }
    if (!claimed.empty()) impl_->claims[id] = std::move(claimed);
    candidates.clear();
    impl_->candidates.swap(candidates);
}

void EventDispatcher::touchMove(int id, Vec2 viewLocation, Vec2 world)
{
    if (!enabled_) return;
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
    auto it = impl_->claims.find(id);
    if (it == impl_->claims.end()) return;
    const std::vector<Claim> claimed = std::move(it->second);
    // Erased before the handlers run, so a claim they make with the same finger survives.
    impl_->claims.erase(it);
    Touch touch{id, viewLocation, world};
    for (const auto& c : claimed) {
        if (canHear(c) && c.listener->onTouchEnded) c.listener->onTouchEnded(&touch);
    }
}

void EventDispatcher::touchCancelAll()
{
    // Runs even while dispatch is off, unlike the other deliveries.
    auto claims = std::move(impl_->claims);
    impl_->claims.clear();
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
    // The references keep each layer alive while handlers run; every layer still listening gets
    // the key, topmost first.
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
