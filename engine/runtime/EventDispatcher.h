#pragma once
// Delivers touches and keys to the running scenes.
#include <memory>

#include "engine/core/Math.h"

namespace eng {

class Node;
class Scene;

class EventDispatcher {
public:
    // The global switch: while off, every touch and key event is dropped (not queued).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Called by the director with the running scene; `viewLocation` in view pixels.
    void touchDown(Scene* scene, int id, Vec2 viewLocation, Vec2 world);
    void touchMove(int id, Vec2 viewLocation, Vec2 world);
    void touchUp(int id, Vec2 viewLocation, Vec2 world);
    void touchCancelAll();
    void keyReleased(Scene* scene, int keyCode);

    EventDispatcher();
    ~EventDispatcher();

private:
    bool enabled_ = true;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
