#pragma once
// This header holds the timed actions. An action runs on one node (its target) and is stepped by
// the action runner once per frame with the frame's dt, in the order the node's actions were
// started.
#include "engine/core/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    ~Action() override;

    // Length in seconds (0 for instant actions; for ever: infinite).
    float getDuration() const { return duration_; }
    virtual bool isDone() const;
    Node* getTarget() const { return target_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

    // A fresh copy that has not started, for running the same action on another node.
    virtual RefPtr<Action> clone() const = 0;

    // ---- for the action runner and composite actions --------------------------------------
    // Called once when the action starts on `target`; reads the start values it needs.
    virtual void startWithTarget(Node* target);
    // Advance by dt seconds. Instant actions act in the step in which they are reached.
    virtual void step(float dt);
    // Progress 0..1 (interval actions); instant actions act at update(1).
    virtual void update(float t);
    virtual void stop();

    // Frames add up 1/60 s at a time; an action whose time is this close to its end has
    // reached it, so equal lengths finish in the same frame however the sums round.
    static constexpr double kTimeEpsilon = 1e-5;

protected:
    explicit Action(float duration) : duration_(duration) {}
    Node* target_ = nullptr;
    float duration_ = 0;
    double elapsed_ = 0;
    bool firstTick_ = true;
    int tag_ = -1;
};

} // namespace eng
