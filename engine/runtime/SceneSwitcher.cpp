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

// Takes a scene off the stage: it stops hearing, ticking and drawing.
void offStage(Scene* scene)
{
    if (scene && scene->isRunning()) scene->onExit();
}

// Takes a scene off the stage for good: it stops hearing, ticking and drawing, is taken apart
// and released.
void leave(RefPtr<Scene>& scene)
{
    RefPtr<Scene> old = std::move(scene);
    scene.reset();
    if (!old) return;
    offStage(old.get());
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
    ++switches_;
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
    frames_ = 0;
    events.setEnabled(false);
}

void SceneSwitcher::advance(double seconds)
{
    if (!inTransition()) return;
    elapsed_ += seconds;
    ++frames_;
}

bool SceneSwitcher::transitionDone() const { return inTransition() && elapsed_ + kEpsilon >= transition_.duration; }

float SceneSwitcher::progress() const
{
    return inTransition() && transition_.duration > 0 && !transitionDone()
               ? static_cast<float>(std::clamp(elapsed_ / transition_.duration, 0.0, 1.0))
               : 1.0f;
}

void SceneSwitcher::finishTransition(EventDispatcher& events)
{
    transition_ = {};
    elapsed_ = 0;
    frames_ = 0;
    // The step that ends a transition began by taking apart any scene left before.
    left_ = std::move(outgoing_);
    offStage(left_.get());
    events.setEnabled(true);
}

bool SceneSwitcher::takeApartTheLeftScene(TextureCache& textures)
{
    if (!left_) return false;
    leave(left_);
    textures.keepWithinBudget();
    return true;
}

void SceneSwitcher::clear()
{
    pending_.reset();
    transition_ = {};
    elapsed_ = 0;
    frames_ = 0;
    leave(left_);
    leave(outgoing_);
    leave(running_);
}

} // namespace eng
