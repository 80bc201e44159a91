// Back-out and back-in-out easing: the eased action overshoots its end a little and settles.
#include "engine/action/Actions.h"

namespace eng {

namespace {

// Wraps an action of the same length and bends only the fraction handed to its update(), while
// start and stop are passed straight through. The curves leave the range 0 to 1 on the way, so the
// inner action must accept such values, but both return 1 at t = 1.
constexpr float kOvershoot = 1.70158f;

class Ease : public Action {
public:
    using Curve = float (*)(float);
    Ease(ActionPtr inner, Curve curve) : Action(inner ? inner->getDuration() : 0), inner_(std::move(inner)), curve_(curve) {}
    RefPtr<Action> clone() const override { return makeRef<Ease>(inner_ ? inner_->clone() : nullptr, curve_); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        if (inner_) inner_->startWithTarget(target);
    }
    void update(float t) override {
        if (inner_ && target_) inner_->update(curve_(t));
    }
    void stop() override {
        if (inner_) inner_->stop();
        Action::stop();
    }

private:
    ActionPtr inner_;
    Curve curve_;
};

} // namespace

// At t = 0.5 this gives about 1.088, some 9% past the end.
float backOutCurve(float t) {
    t -= 1.0f;
    return t * t * ((kOvershoot + 1.0f) * t + kOvershoot) + 1.0f;
}

// Each half is scaled to a unit span and they meet at 0.5. The curve is about -0.1 at t = 0.25 and
// 1.1 at t = 0.75.
float backInOutCurve(float t) {
    constexpr float s = kOvershoot * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return (t * t * ((s + 1.0f) * t - s)) / 2.0f;
    t -= 2.0f;
    return (t * t * ((s + 1.0f) * t + s)) / 2.0f + 1.0f;
}

ActionPtr easeBackOut(ActionPtr action) { return makeRef<Ease>(std::move(action), &backOutCurve); }
ActionPtr easeBackInOut(ActionPtr action) { return makeRef<Ease>(std::move(action), &backInOutCurve); }

} // namespace eng
