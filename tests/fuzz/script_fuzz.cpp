// Random bytes as a headless run's script. A script that is read holds only times the program
// can run and touches near the window; its frame plan is in frame order, every event at the
// first frame at or after its time; nothing on the way overflows (the float-to-integer checks
// are on).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/Script.h"
#include "tests/fuzz/FuzzCheck.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    using namespace desktop;
    std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
    std::vector<ScriptEvent> events;
    std::string error;
    if (!parseScript(in, events, error)) {
        check(error.rfind("script:", 0) == 0, "an error that does not name the line");
        check(error.size() < 400, "an error that echoes a long line whole");
        return 0;
    }
    for (const ScriptEvent& e : events) {
        check(e.seconds >= 0 && e.seconds <= LongestRun, "a time the program cannot run");
        check(std::isfinite(e.x) && std::isfinite(e.y), "a touch that is no number");
        check(std::fabs(e.x) <= FarthestTouch && std::fabs(e.y) <= FarthestTouch, "a touch far from the window");
    }
    const std::vector<FrameEvent> plan = planFrames(events);
    uint64_t last = 0;
    for (const FrameEvent& f : plan) {
        check(f.frame >= last, "the plan is not in frame order");
        check(f.event.kind != ScriptEvent::Kind::Tap, "a tap left whole in the plan");
        check(f.frame <= frameAt(LongestRun) + 1, "a frame past the longest run");
        const uint64_t at = frameAt(f.event.seconds);
        check(f.frame == at || (f.event.kind == ScriptEvent::Kind::Up && f.frame == at + 1), "an event off its frame");
        last = f.frame;
    }
    const double length = defaultRunLength(events);
    check(std::isfinite(length) && length > 0, "a run length that is no time");
    frameAt(length);
    return 0;
}
