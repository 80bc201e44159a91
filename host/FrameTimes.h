#pragma once
// FrameTimes measures each frame's time of a headless run (--frame-times): a frame's time is
// the director's step with its drawing finished, read back by one pixel so that no drawing is
// left queued.
#include <string>
#include <vector>

namespace eng { class Platform; }

namespace desktop {

class FrameTimes {
public:
    // An empty file: frames are stepped and not timed.
    explicit FrameTimes(std::string file) : file_(std::move(file)) {}
    void step(eng::Platform& platform);
    // Writes the times in ms, one a line. False when the file cannot be written.
    bool write() const;

private:
    std::string file_;
    std::vector<double> milliseconds_;
};

} // namespace desktop
