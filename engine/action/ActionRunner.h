#pragma once
// Keeps the running actions of every node and steps them once per frame.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"

namespace eng {

class Action;
class Node;

class ActionRunner {
public:
    ActionRunner();
    ~ActionRunner();
    // An action added during frame n takes its first step in frame n+1. Actions of a paused
    // target (a node that is not running) do not advance.
    void add(Node* target, RefPtr<Action> action, bool paused);
    void remove(Action* action);
    void removeAll(Node* target);
    void removeByTag(Node* target, int tag);
    Action* getByTag(const Node* target, int tag) const;
    size_t count(const Node* target) const;
    size_t totalCount() const;
    void pause(Node* target);
    void resume(Node* target);
    // Steps every running action by dt, each node's in the order they were started; done
    // actions are dropped. Safe against actions that stop, add or remove actions and nodes.
    void tick(float dt, uint64_t frame);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
