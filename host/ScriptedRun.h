#pragma once
// A scripted run is a headless run on simulated time, as the desktop program and the page both play
// it: frame n starts at n / 60 s, the script's events are played at the start of their frames, and
// a screenshot at S shows the world as it is at S, the frame that ends at S.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/Options.h"
#include "host/Script.h"

namespace eng { class Application; }

namespace desktop {

// How long a run lasts: --seconds, or else long enough for the script and every screenshot.
// False with `error` set when a screenshot falls after the end --seconds gives.
bool runLength(const Options& options, const std::vector<ScriptEvent>& events, double& seconds, std::string& error);

class ScriptedRun {
public:
    ScriptedRun(const std::vector<ScriptEvent>& events, const std::vector<Screenshot>& screenshots, double seconds);

    uint64_t frame() const { return frame_; }
    uint64_t frames() const { return frames_; }
    bool finished() const { return frame_ >= frames_; }
    // The screenshots of this frame and the frames after it.
    size_t screenshotsLeft() const;

    // One frame: its events played into `app`, the frame stepped by `step` (drawn when a
    // screenshot is due at its end), its screenshots saved by `save`. Returns the files that
    // could not be saved; `drawn` tells whether a screenshot made this frame drawn.
    std::vector<std::string> stepFrame(eng::Application& app, const std::function<void()>& step,
                                       const std::function<bool(const std::string& file)>& save, bool& drawn);

private:
    std::vector<FrameEvent> plan_;
    size_t next_ = 0;
    std::multimap<uint64_t, std::string> shots_;
    uint64_t frame_ = 0, frames_ = 0;
};

} // namespace desktop
