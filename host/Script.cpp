/*
 * Turns script text into events, and events into a plan of numbered frames. readScript loads the
 * file into memory and hands it to parseScript, which splits each line into words and has readLine
 * check them and fill one event. planFrames gives the events their frames through frameAt and
 * splits the taps. Parsing stops at the first bad line, with the reason in `error`.
 */
#include "host/Script.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string_view>

#include "host/Number.h"
#include "engine/core/Log.h"

namespace desktop {
namespace {

using Kind = ScriptEvent::Kind;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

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
    {"next", Kind::Next, false},         {"previous", Kind::Previous, false},
    {"choose", Kind::Choose, false},     {"hover", Kind::Hover, true},
};

std::vector<std::string> words(const std::string& line)
{
    // Without a '#' find gives npos and substr keeps the whole line. Splitting at white space also
    // drops the '\r' of a line that ends in CR LF.
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about the copy "'" + word makes.
std::string quoted(const std::string& word)
{
    const std::string shortened = eng::shortForMessage(word);
    std::string text;
    text.reserve(shortened.size() + 2);
    return text.append(1, '\'').append(shortened).append(1, '\'');
}

// Empty when the line is good.
std::string readLine(const std::vector<std::string>& w, ScriptEvent& event)
{
    // Needs at least one word: w[0] is read unchecked, and parseScript skips lines without words.
    // On an error `event` may be half filled, so the caller must not keep it.
    if (!readNumber(w[0], event.seconds)) return "bad time " + quoted(w[0]);
    if (event.seconds < 0) return "time " + eng::shortForMessage(w[0]) + " is before the start";
    if (event.seconds > LongestRun) {
        return "time " + eng::shortForMessage(w[0]) + " is after the longest run (" + std::to_string(int64_t(LongestRun)) + " s)";
    }
    if (w.size() < 2) return "an event is missing after the time";
    const auto verb = std::find_if(std::begin(verbs), std::end(verbs), [&](const Verb& v) { return w[1] == v.name; });
    if (verb == std::end(verbs)) {
        return "unknown event " + quoted(w[1]) + " (down, move, up, tap, back, background, foreground, next, previous, choose, hover)";
    }
    event.kind = verb->kind;
    // The time and the event's name count too: "1 tap 5 6" is 4 words, "1 back" is 2. In "1 back
    // 5" the unexpected word is therefore w[2], the "5".
    const size_t wanted = verb->takesPoint ? 4 : 2;
    if (w.size() < wanted) return std::string("'") + verb->name + "' needs x and y";
    if (w.size() > wanted) return "unexpected " + quoted(w[wanted]) + " after '" + verb->name + "'";
    if (verb->takesPoint) {
        double x = 0, y = 0;
        if (!readNumber(w[2], x)) return "bad x " + quoted(w[2]);
        if (!readNumber(w[3], y)) return "bad y " + quoted(w[3]);
        // Compared as doubles, before the values are narrowed to float.
        if (std::fabs(x) > FarthestTouch || std::fabs(y) > FarthestTouch) {
            return "x, y " + eng::shortForMessage(w[2]) + " " + eng::shortForMessage(w[3]) + " are too far from the window";
        }
        event.x = static_cast<float>(x);
        event.y = static_cast<float>(y);
    }
    return {};
}

} // namespace

// Events are appended to what `events` already holds, and those read before a bad line stay in it.
bool parseScript(std::istream& in, std::vector<ScriptEvent>& events, std::string& error)
{
    std::string text;
    // Blank and comment lines are counted as well, so the number in a message is the line's place
    // in the file.
    for (int number = 1; std::getline(in, text); ++number) {
        // Left in place, the mark would become part of the first word and spoil the time there.
        if (number == 1 && text.starts_with(ByteOrderMark)) text.erase(0, ByteOrderMark.size());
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

bool readScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error)
{
    // Read in pieces up to one byte past the limit: a FIFO or a pipe works, /dev/zero ends.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "script: cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    char piece[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        // A signal interrupted the read before any byte came; nothing is lost by reading again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is made before close, which may change errno.
            error = "script: cannot read " + path + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(piece, static_cast<size_t>(n));
        // Checked after every piece, so an endless source stops soon after the limit. A script of
        // exactly LargestScript bytes still passes.
        if (text.size() > LargestScript) {
            error = "script: " + path + " is longer than " + std::to_string(LargestScript >> 20) + " MB";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    std::istringstream in(std::move(text));
    return parseScript(in, events, error);
}

// Rounds up to a whole frame: 0.51 s is 30.6 frames and gives 31, while 0.5 s is 30 less the
// slack, 29.999999, and gives 30.
uint64_t frameAt(double seconds)
{
    // Outside 0 to LongestRun (which the readers refuse) the count is clamped, never undefined.
    if (!(seconds > 0)) return 0;
    // NaN has already returned 0, as no comparison with it holds. Infinity is cut to LongestRun
    // here, which gives frame 600000000, so the cast below stays in range.
    seconds = std::min(seconds, LongestRun);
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
        plan.push_back({frame + 1, up});
    }
    // Script lines may stand in any order of time, and a tap's up lies one frame ahead of its
    // neighbours. A tap and then a move, both at 0.5 s, are planned as 30, 31, 30 and sorted into
    // down, move, up. An unstable sort could swap the down and the move.
    std::stable_sort(plan.begin(), plan.end(), [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    return plan;
}

double defaultRunLength(const std::vector<ScriptEvent>& events)
{
    if (events.empty()) return 12.0;
    // The latest time is searched for, as the last line need not hold it: events at 3.5 s and then
    // 1 s give a run of 5.5 s.
    double last = 0;
    for (const ScriptEvent& e : events) last = std::max(last, e.seconds);
    return last + 2.0;
}

} // namespace desktop
