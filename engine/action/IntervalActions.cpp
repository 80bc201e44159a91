// Moves, jumps, scales, rotations, fades and waits: actions that take time.
#include <algorithm>
#include <cmath>

#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {

// Changes a node's position, scale, rotation or opacity as a function of the fraction passed to
// update(). startWithTarget() reads the node's current value and must run before update(), with a
// non-null target; a restart reads it afresh, so relative actions build up when repeated.
// Displacements add to the node's position, while scale, rotation and fade overwrite theirs on
// every update. lerp() returns the end value itself at 1, so rounding cannot leave those three
// just short.
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

// Moves and jumps add the change since their previous step to wherever the node is now, so
// other moves and positions set from code in between are kept.
class Displacement : public Action {
public:
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        start_ = prev_ = target->getPosition();
    }
    void update(float t) override {
        if (!target_) return;
        const Vec2 cur = target_->getPosition();
        // Whatever moved the node since the last update shifts the origin. For a move of 100 from
        // 0, the node stands at 50 after update(0.5); if code then puts it at 60, start_ becomes
        // 10, update(0.6) gives 70 and the move ends at 110.
        start_ += cur - prev_;
        const Vec2 next = start_ + offsetAt(t);
        target_->setPosition(next);
        prev_ = next;
    }

protected:
    explicit Displacement(float duration) : Action(duration) {}
    virtual Vec2 offsetAt(float t) const = 0;
    Vec2 start_, prev_;
};

class MoveBy : public Displacement {
public:
    MoveBy(float d, Vec2 delta) : Displacement(d), delta_(delta) {}
    RefPtr<Action> clone() const override { return makeRef<MoveBy>(duration_, delta_); }

protected:
    Vec2 offsetAt(float t) const override { return delta_ * t; }
    Vec2 delta_;
};

class MoveTo : public MoveBy {
public:
    MoveTo(float d, Vec2 to) : MoveBy(d, {}), to_(to) {}
    // Copies the destination and not delta_, which belongs to one start; the clone works out its
    // own.
    RefPtr<Action> clone() const override { return makeRef<MoveTo>(duration_, to_); }
    void startWithTarget(Node* target) override {
        MoveBy::startWithTarget(target);
        // Fixed for the whole run, so movement from elsewhere shifts the end point away from to_
        // by the same amount.
        delta_ = to_ - target->getPosition();
    }

private:
    Vec2 to_;
};

class JumpBy : public Displacement {
public:
    JumpBy(float d, Vec2 delta, float height, int jumps) : Displacement(d), delta_(delta), height_(height), jumps_(jumps) {}
    RefPtr<Action> clone() const override { return makeRef<JumpBy>(duration_, delta_, height_, jumps_); }

protected:
    Vec2 offsetAt(float t) const override {
        // frac is the progress within the current hop. The parabola 4 * frac * (1 - frac) is 0 at
        // both ends and 1 in the middle: with height 80 and 2 jumps, t = 0.25 gives frac 0.5 and
        // an offset of 80. At t = 1 frac is 0, leaving just delta_. With 0 jumps the path is a
        // straight move.
        const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
        const float y = height_ * 4.0f * frac * (1.0f - frac) + delta_.y * t;
        return {delta_.x * t, y};
    }
    Vec2 delta_;
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
public:
    JumpTo(float d, Vec2 to, float height, int jumps) : JumpBy(d, {}, height, jumps), to_(to) {}
    RefPtr<Action> clone() const override { return makeRef<JumpTo>(duration_, to_, height_, jumps_); }
    void startWithTarget(Node* target) override {
        JumpBy::startWithTarget(target);
        delta_ = to_ - target->getPosition();
    }

private:
    Vec2 to_;
};

class ScaleTo : public Action {
public:
    // by: the targets are factors of the start scale.
    ScaleTo(float d, float sx, float sy, bool by) : Action(d), sx_(sx), sy_(sy), by_(by) {}
    RefPtr<Action> clone() const override { return makeRef<ScaleTo>(duration_, sx_, sy_, by_); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
        // The factor applies to the scale found at this start, so scaleBy(d, 2) repeated twice
        // takes a scale of 1 to 2 and then to 4.
        endX_ = by_ ? startX_ * sx_ : sx_;
        endY_ = by_ ? startY_ * sy_ : sy_;
    }
    void update(float t) override {
        if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
    }

private:
    float sx_, sy_;
    bool by_;
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class RotateTo : public Action {
public:
    RotateTo(float d, float degrees, bool by) : Action(d), degrees_(degrees), by_(by) {}
    RefPtr<Action> clone() const override { return makeRef<RotateTo>(duration_, degrees_, by_); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        start_ = target->getRotation();
        if (by_) {
            diff_ = degrees_;
        } else {
            // The shorter way round: a turn of at most half a circle either way.
            diff_ = std::fmod(degrees_ - start_, 360.0f);
            // fmod() leaves a value between -360 and 360, so one correction is enough. From 350 to
            // 10 the difference is -340, which becomes 20, and the last value set is 370, not 10.
            // Exactly 180 or -180 is kept, so its sign picks the direction.
            if (diff_ > 180.0f) diff_ -= 360.0f;
            if (diff_ < -180.0f) diff_ += 360.0f;
        }
    }
    void update(float t) override {
        if (target_) target_->setRotation(lerp(start_, start_ + diff_, t));
    }

private:
    float degrees_;
    bool by_;
    float start_ = 0, diff_ = 0;
};

class FadeTo : public Action {
public:
    FadeTo(float d, uint8_t to) : Action(d), to_(to) {}
    RefPtr<Action> clone() const override { return makeRef<FadeTo>(duration_, to_); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        from_ = target->getOpacity();
    }
    void update(float t) override {
        if (!target_) return;
        const float v = lerp(from_, to_, t);
        // Clamping comes before the cast because an overshooting curve can leave the byte range:
        // from 0 to 255 at a fraction of 1.088 gives about 277, which would wrap round.
        target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
    }

private:
    uint8_t to_;
    float from_ = 255;
};

// Changes nothing on the node; its duration alone holds back what follows in a sequence.
class Delay : public Action {
public:
    explicit Delay(float d) : Action(d) {}
    RefPtr<Action> clone() const override { return makeRef<Delay>(duration_); }
};

// Negative durations and NaN become 0, since neither compares greater than 0. Infinity passes
// through and makes the action endless.
float nonNegative(float d) { return d > 0 ? d : 0; }

} // namespace

ActionPtr moveTo(float d, Vec2 target) { return makeRef<MoveTo>(nonNegative(d), target); }
ActionPtr moveBy(float d, Vec2 delta) { return makeRef<MoveBy>(nonNegative(d), delta); }
ActionPtr jumpTo(float d, Vec2 target, float height, int jumps) {
    return makeRef<JumpTo>(nonNegative(d), target, height, jumps);
}
ActionPtr jumpBy(float d, Vec2 delta, float height, int jumps) {
    return makeRef<JumpBy>(nonNegative(d), delta, height, jumps);
}
ActionPtr scaleTo(float d, float s) { return makeRef<ScaleTo>(nonNegative(d), s, s, false); }
ActionPtr scaleTo(float d, float sx, float sy) { return makeRef<ScaleTo>(nonNegative(d), sx, sy, false); }
ActionPtr scaleBy(float d, float s) { return makeRef<ScaleTo>(nonNegative(d), s, s, true); }
ActionPtr scaleBy(float d, float sx, float sy) { return makeRef<ScaleTo>(nonNegative(d), sx, sy, true); }
ActionPtr rotateTo(float d, float degrees) { return makeRef<RotateTo>(nonNegative(d), degrees, false); }
ActionPtr rotateBy(float d, float degrees) { return makeRef<RotateTo>(nonNegative(d), degrees, true); }
// Fades from the node's present opacity, not from 0, so a node that is already opaque shows no
// change.
ActionPtr fadeIn(float d) { return makeRef<FadeTo>(nonNegative(d), uint8_t{255}); }
ActionPtr fadeOut(float d) { return makeRef<FadeTo>(nonNegative(d), uint8_t{0}); }
ActionPtr fadeTo(float d, uint8_t opacity) { return makeRef<FadeTo>(nonNegative(d), opacity); }
ActionPtr delay(float d) { return makeRef<Delay>(nonNegative(d)); }

} // namespace eng
