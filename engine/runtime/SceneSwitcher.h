#pragma once
// The scene switcher knows which scenes are on stage (the running one, the one a transition is
// replacing, and the switch asked for next), and it decides when a switch takes effect and when
// a transition is over.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/runtime/Transition.h"

namespace eng {

class EventDispatcher;
class Scene;
class TextureCache;

class SceneSwitcher {
public:
    // Takes effect at take(); of several asked for before then, the latest wins.
    void request(RefPtr<Scene> scene, Transition transition);
    bool hasPending() const { return pending_ != nullptr; }

    // Takes the switch asked for, unless a transition is still running. Without a transition
    // the old scene leaves at once; with one both stay on stage with dispatch switched off.
    // As a transition starts, the cache lets go of every picture neither scene holds; when a
    // scene has left, it keeps the rest within its budget.
    void take(EventDispatcher& events, TextureCache& textures);
    // Adds a frame's time to a running transition.
    void advance(double seconds);
    // Tells whether the running transition has reached its end.
    bool transitionDone() const;
    // Takes the old scene off the stage (it stops hearing, ticking and drawing) and switches
    // dispatch on again. Taking it apart and trimming the cache is left to
    // takeApartTheLeftScene(), between frames: it costs the frame that ends a transition
    // milliseconds nobody needs to wait for.
    void finishTransition(EventDispatcher& events);
    // Takes apart and releases the scene a transition left, and keeps the cache within its
    // budget; returns false when there was none.
    bool takeApartTheLeftScene(TextureCache& textures);
    // Sends every scene away, the pending one too, without touching dispatch or pictures.
    void clear();

    Scene* running() const { return running_.get(); }
    // Counts how many times a switch has taken effect: the count tells one running scene from
    // the next, even one made where the last was.
    uint64_t switches() const { return switches_; }
    Scene* outgoing() const { return outgoing_.get(); }
    bool inTransition() const { return transition_.kind != TransitionKind::None; }
    const Transition& transition() const { return transition_; }
    // Tells how far the running transition has come, from 0 to 1; it is 1 when none runs and in
    // the frame it reaches its end.
    float progress() const;
    // Counts the frames the running transition has had: it is 1 in the frame of the switch.
    int frames() const { return frames_; }

private:
    RefPtr<Scene> running_;
    RefPtr<Scene> outgoing_; // it is set while a transition runs
    RefPtr<Scene> pending_;  // it holds the latest switch asked for
    RefPtr<Scene> left_;     // it is off stage after a transition, still to be taken apart
    Transition pendingTransition_;
    Transition transition_; // with kind None, no transition runs
    double elapsed_ = 0;
    uint64_t switches_ = 0;
    int frames_ = 0;
};

} // namespace eng
