/*
 * Steps the director and, when a file name was given, keeps each step's milliseconds in memory in
 * frame order. Writing them is a separate call, so no file work falls inside a measured frame.
 */
#include "host/FrameTimes.h"

#include <cstdio>

#include "host/OutputFiles.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"

namespace desktop {

void FrameTimes::step(eng::Platform& platform)
{
    eng::Director& director = eng::Director::getInstance();
    if (file_.empty()) {
        director.step();
        return;
    }
    const double start = platform.now();
    director.step();
    // Without a renderer the time covers the step alone.
    if (eng::Renderer* renderer = platform.renderer()) {
        std::vector<uint8_t> pixel;
        renderer->readPixels(0, 0, 1, 1, pixel);
    }
    milliseconds_.push_back((platform.now() - start) * 1000);
}

bool FrameTimes::write() const
{
    // With no file, or kNowhere, there is nothing to write, and that counts as success.
    if (file_.empty() || file_ == kNowhere) return true;
    std::string text;
    char line[32];
    for (double ms : milliseconds_) {
        std::snprintf(line, sizeof line, "%.3f\n", ms);
        text += line;
    }
    // Replaced whole, never written through a link or into a pipe planted at its name.
    std::string error;
    if (eng::replaceFileAtomically(file_, text, error)) return true;
    eng::logWarning("%s", error.c_str());
    return false;
}

} // namespace desktop
