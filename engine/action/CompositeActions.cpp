// Sequences, spawns and repeats. They drive their parts by time, so an instant part runs in
// the step in which the composite's time reaches it, several in a row in one step, and a
// repeat carries the time left over at the end of one round into the next.
#include <cmath>
#include <limits>
#include <vector>

#include "engine/action/Actions.h"

namespace eng {

namespace {

// Drives the parts of sequences, spawns and repeats from the composite's own clock, without asking
// a part whether it is done. step() adds dt to that clock and update() turns a fraction into a
// time; both end in the same loop, so composites can nest. A finite part gets startWithTarget(),
// update() with its own fraction, then update(1) and stop(); an endless one is fed step() with the
// time passed. Parts start when first reached and so read the node's state at that moment. The
// loops test target_ again after a final update, because a callback may have stopped the
// composite.
constexpr double kEps = Action::kTimeEpsilon;
// An infinite duration marks an action that never ends. It survives Sequence's sum and Spawn's
// maximum, so a composite holding an endless part is endless too.
const float kForever = std::numeric_limits<float>::infinity();

bool endless(const Action* a) { return std::isinf(a->getDuration()); }

class Sequence : public Action {
public:
    // Parts must not be null. starts_[i] is the sum of the durations before part i: parts of 0.3,
    // 0 and 0.2 seconds start at 0, 0.3 and 0.3.
    explicit Sequence(std::vector<ActionPtr> parts) : Action(0), parts_(std::move(parts)) {
        double total = 0;
        starts_.reserve(parts_.size());
        for (auto& p : parts_) {
            starts_.push_back(total);
            total += p->getDuration();
        }
        duration_ = static_cast<float>(total);
    }
    // Parts keep progress of their own, so each is cloned; a shared part would be driven by two
    // clocks.
    RefPtr<Action> clone() const override {
        std::vector<ActionPtr> copies;
        copies.reserve(parts_.size());
        for (auto& p : parts_) copies.push_back(p->clone());
        return makeRef<Sequence>(std::move(copies));
    }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        current_ = 0;
        currentStarted_ = false;
        lastLocal_ = 0;
    }
    void step(float dt) override {
        firstTick_ = false;
        elapsed_ += dt;
        advance(elapsed_);
    }
    void update(float t) override {
        // An endless sequence has no length to take a fraction of, so only step() moves it.
        if (!endless(this)) advance(static_cast<double>(t) * duration_);
    }
    bool isDone() const override { return !firstTick_ && current_ >= parts_.size(); }
    void stop() override {
        // Only the current part can be running here, since advance() stops each part before moving
        // on.
        if (currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
        currentStarted_ = false;
        Action::stop();
    }

private:
    // With parts of 0.3, 0 and 0.2 seconds and a first time of 0.35, the first part gets
    // update(1), the instant one runs, and the last starts with local 0.05 and gets update(0.25),
    // all in this one call.
    void advance(double time) {
        while (target_ && current_ < parts_.size()) {
            Action* part = parts_[current_].get();
            const double start = starts_[current_];
            if (!currentStarted_) {
                if (time + kEps < start) return;
                part->startWithTarget(target_);
                currentStarted_ = true;
                lastLocal_ = 0;
            }
            const double local = time - start;
            const double d = part->getDuration();
            if (endless(part)) {
                // The first step covers only the time since the part's start: for a start at 0.3
                // and a time of 0.35 it is 0.05. Parts after an endless one are never reached.
                part->step(static_cast<float>(local - lastLocal_));
                lastLocal_ = local;
                return;
            }
            // The duration test comes first so that local / d below never divides by zero; kEps
            // lets rounding in the summed time still finish a part in its proper step.
            if (d <= 0 || local + kEps >= d) {
                part->update(1.0f);
                if (!target_) return; // the part stopped us (a call that stopped every action)
                part->stop();
                currentStarted_ = false;
                ++current_;
                continue;
            }
            part->update(static_cast<float>(local / d));
            return;
        }
    }

    std::vector<ActionPtr> parts_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
    double lastLocal_ = 0;
};

class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> parts) : Action(0), parts_(std::move(parts)) {
        // The longest part sets the length; shorter ones finish early and are skipped from then
        // on.
        for (auto& p : parts_) duration_ = std::max(duration_, p->getDuration());
        state_.resize(parts_.size());
    }
    RefPtr<Action> clone() const override {
        std::vector<ActionPtr> copies;
        for (auto& p : parts_) copies.push_back(p->clone());
        return makeRef<Spawn>(std::move(copies));
    }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        for (auto& s : state_) s = {};
        finished_ = 0;
    }
    void step(float dt) override {
        firstTick_ = false;
        elapsed_ += dt;
        advance(elapsed_);
    }
    void update(float t) override {
        if (!endless(this)) advance(static_cast<double>(t) * duration_);
    }
    bool isDone() const override { return !firstTick_ && finished_ >= parts_.size(); }
    void stop() override {
        for (size_t i = 0; i < parts_.size(); ++i)
            if (state_[i].started && !state_[i].finished) parts_[i]->stop();
        Action::stop();
    }

private:
    struct State {
        bool started = false, finished = false;
        double last = 0;
    };
    // All parts start in the first call, in list order. With parts of 1.0 and 0.5 seconds at time
    // 0.5, the first gets update(0.5) while the second gets update(1), is stopped and counts in
    // finished_.
    void advance(double time) {
        for (size_t i = 0; i < parts_.size() && target_; ++i) {
            State& s = state_[i];
            if (s.finished) continue;
            Action* part = parts_[i].get();
            if (!s.started) {
                part->startWithTarget(target_);
                s.started = true;
            }
            const double d = part->getDuration();
            if (endless(part)) {
                part->step(static_cast<float>(time - s.last));
                s.last = time;
            } else if (d <= 0 || time + kEps >= d) {
                part->update(1.0f);
                // stop() has already stopped this part, as it was not yet marked finished.
                if (!target_) return;
                part->stop();
                s.finished = true;
                ++finished_;
            } else {
                part->update(static_cast<float>(time / d));
            }
        }
    }

    std::vector<ActionPtr> parts_;
    std::vector<State> state_;
    size_t finished_ = 0;
};

// times < 0: for ever.
class Repeat : public Action {
public:
    // The base is initialised before inner_, so inner can still be read here. Testing for endless
    // first avoids infinity times zero, which is not a number.
    Repeat(ActionPtr inner, int times)
        : Action(times < 0 || endless(inner.get()) ? kForever : inner->getDuration() * static_cast<float>(times)),
          inner_(std::move(inner)), times_(times) {}
    RefPtr<Action> clone() const override { return makeRef<Repeat>(inner_->clone(), times_); }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        rounds_ = 0;
        innerStarted_ = false;
        roundTime_ = 0;
    }
    void step(float dt) override {
        firstTick_ = false;
        roundTime_ += dt;
        run(dt);
    }
    void update(float t) override {
        // Only a counted repeat has a length to be a fraction of.
        if (endless(this)) return;
        const double time = static_cast<double>(t) * duration_;
        const double d = inner_->getDuration();
        // Finished rounds are taken off the total: at time 1.2 with two rounds of 0.5 done, 0.2
        // remains.
        roundTime_ = time - static_cast<double>(rounds_) * d;
        run(0);
    }
    bool isDone() const override { return times_ >= 0 && !firstTick_ && rounds_ >= times_; }
    void stop() override {
        if (innerStarted_) inner_->stop();
        innerStarted_ = false;
        Action::stop();
    }

private:
    bool roundsLeft() const { return times_ < 0 || rounds_ < times_; }

    // roundTime_: time into the current round.
    void run(float dt) {
        // For a 0.5 second body and a step of 0.6, the first round ends with 0.1 left over, and
        // the body restarts and gets update(0.2) in the same call. dt itself matters only to an
        // endless body.
        const double d = inner_->getDuration();
        while (target_ && roundsLeft()) {
            if (!innerStarted_) {
                inner_->startWithTarget(target_);
                innerStarted_ = true;
            }
            if (std::isinf(d)) {
                inner_->step(dt);
                return;
            }
            if (d <= 0 || roundTime_ + kEps >= d) {
                inner_->update(1.0f);
                if (!target_) return;
                inner_->stop();
                innerStarted_ = false;
                ++rounds_;
                // A round ended within kEps may leave a tiny negative rest, hence the floor at 0.
                roundTime_ = d > 0 ? std::max(0.0, roundTime_ - d) : 0;
                // An instant body runs once a step when repeated for ever.
                if (d <= 0 && times_ < 0) return;
                continue;
            }
            inner_->update(static_cast<float>(roundTime_ / d));
            return;
        }
    }

    ActionPtr inner_;
    int times_;
    int rounds_ = 0;
    bool innerStarted_ = false;
    double roundTime_ = 0;
};

// The Sequence and Spawn constructors dereference every part, so nulls must go first. The list is
// a copy; the caller's stays whole.
std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> parts) {
    std::erase_if(parts, [](const ActionPtr& p) { return !p; });
    return parts;
}

} // namespace

ActionPtr sequence(std::initializer_list<ActionPtr> actions) { return sequence(std::vector<ActionPtr>(actions)); }
ActionPtr sequence(const std::vector<ActionPtr>& actions) { return makeRef<Sequence>(withoutNulls(actions)); }
ActionPtr spawn(std::initializer_list<ActionPtr> actions) {
    return makeRef<Spawn>(withoutNulls(std::vector<ActionPtr>(actions)));
}
ActionPtr repeat(ActionPtr action, int times) {
    if (!action) return delay(0);
    // A negative count becomes 0 because the class reads it as for ever. With 0 the body never
    // starts.
    return makeRef<Repeat>(std::move(action), times < 0 ? 0 : times);
}
ActionPtr repeatForever(ActionPtr action) {
    if (!action) return delay(0);
    return makeRef<Repeat>(std::move(action), -1);
}

} // namespace eng
