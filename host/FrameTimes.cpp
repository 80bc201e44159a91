#include "host/FrameTimes.h"

#include <cstdio>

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
    if (eng::Renderer* renderer = platform.renderer()) {
        std::vector<uint8_t> pixel;
        renderer->readPixels(0, 0, 1, 1, pixel);
    }
    milliseconds_.push_back((platform.now() - start) * 1000);
}

bool FrameTimes::write() const
{
    if (file_.empty()) return true;
    std::FILE* out = std::fopen(file_.c_str(), "w");
    if (!out) return false;
    for (double ms : milliseconds_) std::fprintf(out, "%.3f\n", ms);
    return std::fclose(out) == 0;
}

} // namespace desktop
