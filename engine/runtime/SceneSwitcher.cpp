#include "engine/runtime/SceneSwitcher.h"

#include <algorithm>

#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Touch.h"
#include "engine/services/TextureCache.h"

namespace eng {

namespace {
// Frames add up 1/60 s at a time; a transition this close to its end has reached it.
constexpr double kEpsilon = 1e-5;

// Takes a departing tree apart from the leaves up. Call-backs of screens often hold nodes
// further up their own tree (a listener or a button handler keeping its layer), which would
// keep the whole screen alive in a loop; with every parent-to-child link cut and every
// listener dropped, each node goes as soon as nothing else holds it.
void dismantle(Node* node)
{
    const std::vector<RefPtr<Node>> children = node->getChildren();
    for (const auto& child : children) dismantle(child.get());
    const std::vector<RefPtr<TouchListener>> listeners = node->getTouchListeners();
    for (const auto& l : listeners) node->removeTouchListener(l.get());
    node->removeAllChildren();
}

// Takes a scene off the stage for good: it stops hearing, ticking and drawing, is taken apart
// and released.
void leave(RefPtr<Scene>& scene)
{
    RefPtr<Scene> old = std::move(scene);
    scene.reset();
    if (!old) return;
    if (old->isRunning()) old->onExit();
    old->cleanup();
    dismantle(old.get());
}
} // namespace

void SceneSwitcher::request(RefPtr<Scene> scene, Transition transition)
{
    if (!scene) return;
    pending_ = std::move(scene);
    pendingTransition_ = transition;
}

void SceneSwitcher::take(EventDispatcher& events, TextureCache& textures)
{
    if (!pending_ || inTransition()) return;
    RefPtr<Scene> next = std::move(pending_);
    const Transition t = pendingTransition_;
    pending_.reset();
    if (next == running_) return;

    events.touchCancelAll();
    const bool animated = t.kind != TransitionKind::None && t.duration > 0 && running_;
    if (!animated) {
        leave(running_);
        textures.keepWithinBudget();
        running_ = std::move(next);
        running_->onEnter();
        return;
    }
    outgoing_ = std::move(running_);
    running_ = std::move(next);
    running_->onEnter();
    // Pictures neither scene holds (a closed popup's, say) go before the two are drawn
    // together; the old scene's own are kept within the cache's budget when it leaves.
    textures.removeUnusedTextures();
    transition_ = t;
    elapsed_ = 0;
    events.setEnabled(false);
}

void SceneSwitcher::advance(double seconds)
{
    if (inTransition()) elapsed_ += seconds;
}

bool SceneSwitcher::transitionDone() const { return inTransition() && elapsed_ + kEpsilon >= transition_.duration; }

float SceneSwitcher::progress() const
{
    return inTransition() && transition_.duration > 0
               ? static_cast<float>(std::clamp(elapsed_ / transition_.duration, 0.0, 1.0))
               : 1.0f;
}

void SceneSwitcher::finishTransition(EventDispatcher& events, TextureCache& textures)
{
    transition_ = {};
    elapsed_ = 0;
    leave(outgoing_);
    textures.keepWithinBudget();
    events.setEnabled(true);
}

void SceneSwitcher::clear()
{
    pending_.reset();
    transition_ = {};
    elapsed_ = 0;
    leave(outgoing_);
    leave(running_);
}

} // namespace eng
