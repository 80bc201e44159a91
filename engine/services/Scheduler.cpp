#include "engine/services/Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>


namespace eng {

namespace {
// Frames add up 1/60 s at a time; a delay this close to being reached has been reached.
constexpr double kEpsilon = 1e-5;

struct Timer {
    const void* target = nullptr;
    std::string key;
    Scheduler::Fn fn;
    Scheduler::Fn nextFn; // a new callback given while this one runs
    bool hasNextFn = false;
    float interval = 0;
    float delay = 0;
    bool once = false;
    bool paused = false;
    bool dead = false;
    bool running = false;
    bool firedBefore = false;
    double elapsed = 0;
    uint64_t scheduledFrame = 0;
};
} // namespace

struct Scheduler::Impl {
    uint64_t frame = 0; // the frame under way
    std::vector<Timer*> order; // scheduling order; owns the timers
    std::unordered_map<const void*, std::vector<Timer*>> byTarget; // live timers only
    int ticking = 0;
    bool hasDead = false;

    Timer* find(const void* target, const std::string& key) const {
        auto it = byTarget.find(target);
        if (it == byTarget.end()) return nullptr;
        for (Timer* t : it->second) {
            if (t->key == key) return t;
        }
        return nullptr;
    }

    void kill(Timer* t) {
        auto it = byTarget.find(t->target);
        if (it != byTarget.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), t), v.end());
            if (v.empty()) byTarget.erase(it);
        }
        t->dead = true;
        hasDead = true;
        if (ticking == 0) compact();
    }

    void compact() {
        if (!hasDead) return;
        auto keep = std::stable_partition(order.begin(), order.end(), [](Timer* t) { return !t->dead; });
        std::vector<Timer*> dead(keep, order.end());
        order.erase(keep, order.end());
        hasDead = false;
        // Dropping a callback may destroy the nodes it held, whose destructors unschedule
        // here again; the lists are already consistent by then.
        for (Timer* t : dead) delete t;
    }

    ~Impl() {
        // Closures may hold nodes whose destruction unschedules through the nodes' context's
        // scheduler; detach everything first so nothing here is touched again.
        std::vector<Timer*> all;
        all.swap(order);
        byTarget.clear();
        for (Timer* t : all) delete t;
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(const void* target, const std::string& key, Fn fn, float interval, bool repeatOnce,
                         float delay, bool paused)
{
    const uint64_t now = impl_->frame;
    if (Timer* t = impl_->find(target, key)) {
        if (t->running) {
            t->nextFn = std::move(fn);
            t->hasNextFn = true;
        } else {
            t->fn = std::move(fn);
        }
        // A one-shot asked for again counts its delay afresh; a repeating timer keeps its rhythm.
        if (repeatOnce) {
            t->elapsed = 0;
            t->scheduledFrame = now;
            t->firedBefore = false;
        }
        t->interval = interval;
        t->delay = delay;
        t->once = repeatOnce;
        t->paused = paused;
        return;
    }
    auto* t = new Timer;
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval;
    t->delay = delay;
    t->once = repeatOnce;
    t->paused = paused;
    t->scheduledFrame = now;
    impl_->order.push_back(t);
    impl_->byTarget[target].push_back(t);
}

void Scheduler::unschedule(const void* target, const std::string& key)
{
    if (Timer* t = impl_->find(target, key)) impl_->kill(t);
}

void Scheduler::unscheduleAll(const void* target)
{
    auto it = impl_->byTarget.find(target);
    if (it == impl_->byTarget.end()) return;
    std::vector<Timer*> timers;
    timers.swap(it->second);
    impl_->byTarget.erase(it);
    for (Timer* t : timers) {
        t->dead = true;
        impl_->hasDead = true;
    }
    if (impl_->ticking == 0) impl_->compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const
{
    return impl_->find(target, key) != nullptr;
}

void Scheduler::pauseTarget(const void* target)
{
    auto it = impl_->byTarget.find(target);
    if (it == impl_->byTarget.end()) return;
    for (Timer* t : it->second) t->paused = true;
}

void Scheduler::resumeTarget(const void* target)
{
    auto it = impl_->byTarget.find(target);
    if (it == impl_->byTarget.end()) return;
    for (Timer* t : it->second) t->paused = false;
}

void Scheduler::setFrame(uint64_t frame) { impl_->frame = frame; }

void Scheduler::tick(float dt, uint64_t frame)
{
    ++impl_->ticking;
    // Timers scheduled during this tick sit beyond `count` and start counting next frame.
    const size_t count = impl_->order.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = impl_->order[i];
        if (t->dead || t->paused || t->scheduledFrame >= frame) continue;
        t->elapsed += dt;
        const double due = (!t->firedBefore && t->delay > 0) ? t->delay : (t->once ? t->delay : t->interval);
        if (t->elapsed + kEpsilon < due) continue;
        const float passed = static_cast<float>(t->elapsed);
        if (t->once) {
            impl_->kill(t); // it may schedule itself again from inside the callback
        } else {
            t->elapsed = t->interval > 0 ? std::max(0.0, t->elapsed - due) : 0.0;
            t->firedBefore = true;
        }
        t->running = true;
        t->fn(passed);
        t->running = false;
        if (t->hasNextFn) {
            t->fn = std::move(t->nextFn);
            t->nextFn = nullptr;
            t->hasNextFn = false;
        }
    }
    if (--impl_->ticking == 0) impl_->compact();
}

size_t Scheduler::timerCount() const
{
    size_t n = 0;
    for (const auto& [target, timers] : impl_->byTarget) n += timers.size();
    return n;
}

} // namespace eng
