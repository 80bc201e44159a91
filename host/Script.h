#pragma once
// A script of a headless run holds one event a line,
//
//     <seconds> down <x> <y>        finger down (view pixels, origin top left)
//     <seconds> move <x> <y>
//     <seconds> up <x> <y>
//     <seconds> tap <x> <y>         down, and up one frame later
//     <seconds> back                the back key
//     <seconds> background          the app leaves the screen
//     <seconds> foreground          and comes back
//     <seconds> next                the highlight to the next thing (Tab)
//     <seconds> previous            and back (Shift and Tab)
//     <seconds> choose              what the highlight shows is used (Space, Enter)
//     <seconds> hover <x> <y>       the mouse moved with no button held
//
// with # comments and blank lines (and maybe a UTF-8 byte order mark before the first). An
// event at time t is delivered in the first frame whose time is at least t; frame n (from 0)
// starts at n / 60 s.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace desktop {

struct ScriptEvent {
    enum class Kind { Down, Move, Up, Tap, Back, Background, Foreground, Next, Previous, Choose, Hover };
    double seconds = 0;
    Kind kind = Kind::Down;
    float x = 0, y = 0; // touches only
    int line = 0;       // where it was written
};

// Reads the whole script. On the first bad line returns false with `error` set to
// "script:<line>: <what is wrong>".
bool parseScript(std::istream& in, std::vector<ScriptEvent>& events, std::string& error);

// The largest script read, in bytes; no hand nor generator writes one this long.
constexpr size_t LargestScript = 16 << 20;

// Reads and parses the script file at `path`. A file that cannot be read (a folder), is longer
// than LargestScript (/dev/zero) or has a bad line is an error: false with `error` set.
bool readScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);

constexpr double FramesPerSecond = 60.0;

// The longest headless run, in seconds of play (some 115 days): every time of a run, its
// length, its events and its screenshots, is at most this, so that its frames are counted
// exactly.
constexpr double LongestRun = 1e7;
// How far from the window a touch of a script may be, in pixels.
constexpr double FarthestTouch = 1e6;

// The first frame whose time is at least `seconds` (0 to LongestRun).
uint64_t frameAt(double seconds);

// One thing to do at the start of a frame. Taps are already split into their down and up.
struct FrameEvent {
    uint64_t frame = 0;
    ScriptEvent event; // never Kind::Tap
};

// Every event at its frame, in frame order; events of one frame keep the script's order.
std::vector<FrameEvent> planFrames(const std::vector<ScriptEvent>& events);

// When a run without --seconds ends: 2 s after the last event, or at 12 s without events.
double defaultRunLength(const std::vector<ScriptEvent>& events);

} // namespace desktop
