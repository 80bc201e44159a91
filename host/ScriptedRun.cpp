/*
 * Plays a planned script frame by frame and saves the screenshots that fall due. runLength settles
 * the length, the constructor turns times into frame numbers, and each stepFrame call plays one
 * frame's events, steps, saves and moves frame_ on by one.
 */
#include "host/ScriptedRun.h"

#include <algorithm>
#include <iterator>

#include "host/ScriptPlayer.h"
#include "engine/runtime/Director.h"

namespace desktop {

bool runLength(const Options& options, const std::vector<ScriptEvent>& events, double& seconds, std::string& error)
{
    seconds = options.seconds.value_or(defaultRunLength(events));
    for (const Screenshot& shot : options.screenshots) {
        if (!options.seconds) {
            // Without --seconds the run grows to fit: a last event at 3 s gives 5 s, and a
            // screenshot at 8 s makes it 8.
            seconds = std::max(seconds, shot.seconds);
        } else if (shot.seconds > seconds) {
            error = "--screenshot at " + std::to_string(shot.seconds) + " s is after the end of the run";
            return false;
        }
    }
    return true;
}

ScriptedRun::ScriptedRun(const std::vector<ScriptEvent>& events, const std::vector<Screenshot>& screenshots,
                         double seconds)
    : plan_(planFrames(events)), frames_(frameAt(seconds))
{
    for (const Screenshot& s : screenshots) {
        const uint64_t end = frameAt(s.seconds);
        // Frame 30 starts at 0.5 s, so a screenshot at 0.5 s belongs to frame 29, which ends then.
        // No frame ends at 0 s; that one takes frame 0.
        shots_.emplace(end == 0 ? 0 : end - 1, s.file);
    }
}

size_t ScriptedRun::screenshotsLeft() const
{
    return static_cast<size_t>(std::distance(shots_.lower_bound(frame_), shots_.end()));
}

std::vector<std::string> ScriptedRun::stepFrame(eng::Application& app, const std::function<void()>& step,
                                                const std::function<bool(const std::string& file)>& save, bool& drawn)
{
    // Relies on plan_ being sorted and on frame_ rising by one: an event whose frame had been
    // skipped would hold back all those after it.
    for (; next_ < plan_.size() && plan_[next_].frame == frame_; ++next_) playScriptEvent(plan_[next_].event, app);
    const auto [first, last] = shots_.equal_range(frame_);
    drawn = first != last;
    // Asked for before the step, so that this very frame is drawn and `save` finds its picture.
    if (drawn) eng::Director::getInstance().requestDraw();
    step();
    std::vector<std::string> unsaved;
    for (auto s = first; s != last; ++s) {
        if (!save(s->second)) unsaved.push_back(s->second);
    }
    // Moves on even when a save failed; the file is reported once and not tried again.
    ++frame_;
    return unsaved;
}

} // namespace desktop
