// Show, hide, place and call back: actions that act once, in the step that reaches them.
#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

class Show : public Action {
public:
    explicit Show(bool visible) : Action(0), visible_(visible) {}
    RefPtr<Action> clone() const override { return makeRef<Show>(visible_); }
    void update(float) override {
        if (target_) target_->setVisible(visible_);
    }

private:
    bool visible_;
};

class Place : public Action {
public:
    explicit Place(Vec2 p) : Action(0), position_(p) {}
    RefPtr<Action> clone() const override { return makeRef<Place>(position_); }
    void update(float) override {
        if (target_) target_->setPosition(position_);
    }

private:
    Vec2 position_;
};

class CallFunc : public Action {
public:
    explicit CallFunc(std::function<void()> fn) : Action(0), fn_(std::move(fn)) {}
    RefPtr<Action> clone() const override { return makeRef<CallFunc>(fn_); }
    void update(float) override {
        if (!target_ || !fn_) return;
        // The call may stop this action and drop the last reference to it.
        RefPtr<Action> keep(this);
        fn_();
    }

private:
    std::function<void()> fn_;
};

} // namespace

ActionPtr show() { return makeRef<Show>(true); }
ActionPtr hide() { return makeRef<Show>(false); }
ActionPtr place(Vec2 position) { return makeRef<Place>(position); }
ActionPtr callFunc(std::function<void()> fn) { return makeRef<CallFunc>(std::move(fn)); }

} // namespace eng
