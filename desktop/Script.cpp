/*
 * Turns the text of an input script into events tied to frame numbers. parseScript splits each
 * line into words, has readLine check them and fill one event, and stops at the first bad line.
 * planFrames then converts the events' seconds to frames, splits taps into a press and a release,
 * and sorts the result. defaultRunLength works from the same parsed events, whose order in the
 * script need not be their order in time.
 */
#include "desktop/Script.h"

#include "desktop/Number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace desktop {
namespace {

using Kind = ScriptEvent::Kind;

struct Verb {
    const char* name;
    Kind kind;
    bool takesPoint;
};
constexpr Verb verbs[] = {
    {"down", Kind::Down, true},          {"move", Kind::Move, true},
    {"up", Kind::Up, true},              {"tap", Kind::Tap, true},
    {"back", Kind::Back, false},         {"background", Kind::Background, false},
    {"foreground", Kind::Foreground, false},
};

std::vector<std::string> words(const std::string& line)
{
    // Without a '#', find returns npos and substr keeps the whole line.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Empty when the line is good.
std::string readLine(const std::vector<std::string>& w, ScriptEvent& event)
{
    // w[0] exists because parseScript skips lines that have no words.
    if (!readNumber(w[0], event.seconds)) return "bad time '" + w[0] + "'";
    if (event.seconds < 0) return "time " + w[0] + " is before the start";
    if (w.size() < 2) return "an event is missing after the time";
    const auto verb = std::find_if(std::begin(verbs), std::end(verbs), [&](const Verb& v) { return w[1] == v.name; });
    if (verb == std::end(verbs)) {
        return "unknown event '" + w[1] + "' (down, move, up, tap, back, background, foreground)";
    }
    event.kind = verb->kind;
    // The count includes the time and the event name, so "0.5 tap 100 200" has 4 words and "0.5
    // back" has 2.
    const size_t wanted = verb->takesPoint ? 4 : 2;
    if (w.size() < wanted) return std::string("'") + verb->name + "' needs x and y";
    if (w.size() > wanted) return "unexpected '" + w[wanted] + "' after '" + verb->name + "'";
    if (verb->takesPoint) {
        double x = 0, y = 0;
        if (!readNumber(w[2], x)) return "bad x '" + w[2] + "'";
        if (!readNumber(w[3], y)) return "bad y '" + w[3] + "'";
        event.x = static_cast<float>(x);
        event.y = static_cast<float>(y);
    }
    return {};
}

} // namespace

// On failure, `events` still holds the events of the lines before the bad one.
bool parseScript(std::istream& in, std::vector<ScriptEvent>& events, std::string& error)
{
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        const auto w = words(text);
        if (w.empty()) continue;
        ScriptEvent event;
        event.line = number;
        if (std::string what = readLine(w, event); !what.empty()) {
            error = "script:" + std::to_string(number) + ": " + what;
            return false;
        }
        events.push_back(event);
    }
    return true;
}

// Rounds up, so an event never comes a whole frame early: 0.51 s is 30.6 frames and gives frame
// 31.
uint64_t frameAt(double seconds)
{
    // A little slack, so that "0.5" lands on frame 30 despite rounding.
    return static_cast<uint64_t>(std::max(0.0, std::ceil(seconds * FramesPerSecond - 1e-6)));
}

std::vector<FrameEvent> planFrames(const std::vector<ScriptEvent>& events)
{
    std::vector<FrameEvent> plan;
    for (const ScriptEvent& e : events) {
        const uint64_t frame = frameAt(e.seconds);
        if (e.kind != Kind::Tap) {
            plan.push_back({frame, e});
            continue;
        }
        ScriptEvent down = e, up = e;
        down.kind = Kind::Down;
        up.kind = Kind::Up;
        plan.push_back({frame, down});
        // The release comes one frame after the press, so the two never share a frame.
        plan.push_back({frame + 1, up});
    }
    // The sort must be stable: events of one frame keep their script order, and a tap's release
    // stays ahead of a later line's press in that frame.
    std::stable_sort(plan.begin(), plan.end(), [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    return plan;
}

double defaultRunLength(const std::vector<ScriptEvent>& events)
{
    if (events.empty()) return 12.0;
    double last = 0;
    for (const ScriptEvent& e : events) last = std::max(last, e.seconds);
    return last + 2.0;
}

} // namespace desktop
