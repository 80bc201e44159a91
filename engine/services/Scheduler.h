#pragma once
// The scheduler runs timers every frame, every interval or once after a delay, keyed by
// (target, name).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class Scheduler {
public:
    using Fn = std::function<void(float)>;
    Scheduler();
    ~Scheduler();

    // interval 0: every frame. repeatOnce: fire once, then unschedule. Timers of a paused
    // target do not count time. A timer scheduled during frame n counts from frame n+1; a
    // once-timer with delay d fires in the first frame at which d has passed (delay 0: the
    // next frame). Rescheduling an existing key updates it; it never fires twice a frame.
    void schedule(const void* target, const std::string& key, Fn fn, float interval, bool repeatOnce,
                  float delay, bool paused);
    void unschedule(const void* target, const std::string& key); // safe inside the callback
    void unscheduleAll(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    // The frame now under way (0 before the first): a timer scheduled during it counts from
    // the next.
    void setFrame(uint64_t frame);
    // Fires the timers due in this frame, in the order they were scheduled.
    void tick(float dt, uint64_t frame);
    size_t timerCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
