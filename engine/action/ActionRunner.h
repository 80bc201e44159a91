#pragma once
// The action runner keeps the running actions of every node and steps them once per frame.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/NodeContext.h"

namespace eng {

class Action;
class Node;

class ActionRunner final : public ActionHost {
public:
    ActionRunner();
    ~ActionRunner();
    // The frame now under way (0 before the first).
    void setFrame(uint64_t frame);
    // An action added during frame n takes its first step in frame n+1. Actions of a paused
    // target (a node that is not running) do not advance.
    void add(Node* target, RefPtr<Action> action, bool paused);
    void start(Node* target, Action* action, bool paused) override;
    void remove(Action* action);
    void stop(Node* target, Action* action) override;
    void removeAll(Node* target) override;
    void removeByTag(Node* target, int tag) override;
    Action* getByTag(const Node* target, int tag) const override;
    size_t count(const Node* target) const override;
    size_t totalCount() const;
    void pause(Node* target) override;
    void resume(Node* target) override;
    // Steps every running action by dt, each node's in the order they were started; done
    // actions are dropped. Safe against actions that stop, add or remove actions and nodes.
    void tick(float dt, uint64_t frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
