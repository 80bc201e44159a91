/*
 * Turns the command line into an Options object, or into one error message for the first thing
 * that is wrong. Each word is looked up first among the plain switches and then in a table of
 * options that take a value, whose reader functions check the text and store it. Rules that
 * involve several options, or that must not depend on their order, are checked after the last word
 * has been read. The help text is written by hand beside the tables, so an option added to them
 * has to be added there too.
 */
#include "host/Options.h"

#include "host/Number.h"

#include <cstdio>
#include <functional>
#include <map>

#include "host/Script.h"
#include "engine/core/Log.h"

namespace desktop {
namespace {

// Splits at the first lower-case 'x': "960x640" gives "960" and "640". Both parts must be whole
// numbers above zero, so "960x", "x640" and "960x640x2" are refused. The options are touched only
// once both numbers are good.
bool readWindow(const std::string& text, Options& o)
{
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!readNumber(std::string_view(text).substr(0, x), w) || !readNumber(std::string_view(text).substr(x + 1), h)) return false;
    if (w <= 0 || h <= 0) return false;
    o.window = {static_cast<float>(w), static_cast<float>(h)};
    o.windowChosen = true;
    return true;
}

// Cuts the text at its commas: "1,1,0.9" is read from positions 0, 2 and 4. An empty piece is not
// a number, so "", "1,,1" and "1," are refused, and an accepted list has at least one answer.
bool readSqueeze(const std::string& text, Options& o)
{
    std::vector<float> answers;
    size_t start = 0;
    while (true) {
        // For the last piece this is npos, and the count below is then far larger than the text;
        // substr cuts it to what is left.
        const size_t comma = text.find(',', start);
        float value = 0;
        // A squeeze shortens the picture from the bottom: 0 or less leaves nothing to see, more
        // than 1 pushes its bottom out of the window.
        if (!readNumber(std::string_view(text).substr(start, comma - start), value) || value <= 0 || value > 1) return false;
        answers.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Replaces the whole list, the default 1.0 included, so a repeated option does not add to an
    // earlier one.
    o.squeeze = answers;
    return true;
}

bool readScreenshot(const std::string& text, Options& o)
{
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return false;
    Screenshot shot;
    if (!readNumber(std::string_view(text).substr(0, colon), shot.seconds) || shot.seconds < 0) return false;
    shot.file = text.substr(colon + 1);
    o.screenshots.push_back(shot);
    return true;
}

// One option that takes a value. The phrase in `what` is placed after both "needs" and "is not" in
// the error messages, so it has to read well after either.
struct Option {
    const char* what; // for the error message: what the value should look like
    std::function<bool(const std::string&, Options&)> read;
};

// The table is built on the first call and then shared. A reader returns false to refuse its text;
// some store the value before they check it, which does no harm as long as the caller drops the
// options after a failure.
const std::map<std::string, Option>& optionsWithValue()
{
    static const std::map<std::string, Option> table = {
        {"--window", {"WIDTHxHEIGHT in pixels, e.g. 960x640", readWindow}},
        {"--squeeze", {"comma-separated numbers above 0 and at most 1, e.g. 1,1,0.9", readSqueeze}},
        {"--data-dir", {"a folder", [](const std::string& v, Options& o) { o.dataDir = v; return !v.empty(); }}},
        {"--album-dir", {"a folder", [](const std::string& v, Options& o) {
             o.albumDir = v;
             o.album = true;
             return !v.empty();
         }}},
        {"--log", {"a file", [](const std::string& v, Options& o) { o.logFile = v; return !v.empty(); }}},
        {"--seed", {"a whole number", [](const std::string& v, Options& o) {
             // Read as unsigned, so a minus sign or a number too large for 64 bits is refused and
             // does not wrap round; 0 is a valid seed.
             uint64_t s = 0;
             if (!readNumber(std::string_view(v), s)) return false;
             o.seed = s;
             return true;
         }}},
        {"--seconds", {"a positive number of seconds", [](const std::string& v, Options& o) {
             // Read into a local first, so that the optional stays unset, meaning "not given",
             // unless the number is good.
             double s = 0;
             if (!readNumber(std::string_view(v), s) || s <= 0) return false;
             o.seconds = s;
             return true;
         }}},
        {"--script", {"a file", [](const std::string& v, Options& o) { o.scriptFile = v; return !v.empty(); }}},
        {"--screenshot", {"SECONDS:FILE, e.g. 3.5:loading.png", readScreenshot}},
        {"--frame-times", {"a file", [](const std::string& v, Options& o) { o.frameTimesFile = v; return !v.empty(); }}},
        {"--scan-seconds", {"seconds from 0.5 to 10", [](const std::string& v, Options& o) {
             float s = 0;
             if (!readNumber(std::string_view(v), s) || s < 0.5f || s > 10) return false;
             o.aids.scanSeconds = s;
             return true;
         }}},
    };
    return table;
}

// Maps a switch to the bool it turns on. A pointer to member reaches only the direct members of
// Options, which is why the two switches stored inside `aids` are handled by name in parseOptions.
const std::map<std::string, bool Options::*>& switches()
{
    static const std::map<std::string, bool Options::*> table = {
        {"--verbose", &Options::verbose}, {"--help", &Options::help},
        {"--nosound", &Options::nosound}, {"--kiosk", &Options::kiosk}, {"--version", &Options::version},
        {"-h", &Options::help},                 {"--headless", &Options::headless},
        {"--draw-every-frame", &Options::drawEveryFrame}, {"--software", &Options::software},
        {"--null-platform", &Options::nullPlatform}, {"--reset", &Options::reset},
        {"--sound", &Options::sound},
    };
    return table;
}

} // namespace

// Values already in `o` stay unless an option changes them. On failure `o` keeps whatever was read
// before the bad word, so it is of use only when this returns true.
bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i], value;
        bool hasValue = false;
        // Accepts "--log=FILE" as well as "--log FILE". The split is at the first '=', so
        // "--log=a=b" names the file "a=b"; a word that does not start with "--" is left whole.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (name == "--easy-hands" && !hasValue) {
            o.aids.easyHands = true;
            continue;
        }
        if (name == "--scan" && !hasValue) {
            o.aids.scan = true;
            continue;
        }
        // A switch written with a value, such as "--headless=1", matches none of these branches,
        // is not in the value table either, and ends as an unknown option.
        if (auto s = switches().find(name); s != switches().end() && !hasValue) {
            o.*(s->second) = true;
            continue;
        }
        // Both flags are set together, so the last of the two words wins and they are never both
        // left on. With neither word given, both keep their earlier values.
        if ((name == "--fullscreen" || name == "--windowed") && !hasValue) {
            o.fullscreen = name == "--fullscreen";
            o.windowed = !o.fullscreen;
            continue;
        }
        // Order matters here too: "--no-album --album-dir DIR" ends with the album on, because
        // reading the folder turns it on, while the reverse order leaves it off.
        if ((name == "--album" || name == "--no-album") && !hasValue) {
            o.album = name == "--album";
            continue;
        }
        const auto opt = optionsWithValue().find(name);
        if (opt == optionsWithValue().end()) {
            error = "unknown option '" + eng::shortForMessage(argv[i]) + "' (see --help)";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = name + ": needs " + opt->second.what;
                return false;
            }
            // The next word is taken whatever it looks like, so "--seconds -1" reaches the reader
            // and is refused there. Moving `i` on keeps the loop from reading the value as an
            // option.
            value = argv[++i];
        }
        if (!opt->second.read(value, o)) {
            error = name + ": '" + eng::shortForMessage(value) + "' is not " + opt->second.what;
            return false;
        }
    }
    // Times past the longest run: their frames could not be counted.
    const auto pastTheLongestRun = [&error](const char* option, double seconds) {
        // A time of exactly LongestRun still passes.
        if (seconds <= LongestRun) return false;
        char text[160];
        std::snprintf(text, sizeof text, "%s: %g s is past the longest run (%.0f s)", option, seconds, LongestRun);
        error = text;
        return true;
    };
    if (o.seconds && pastTheLongestRun("--seconds", *o.seconds)) return false;
    for (const Screenshot& shot : o.screenshots) {
        if (pastTheLongestRun("--screenshot", shot.seconds)) return false;
    }
    // Checked after the loop so that --headless may stand anywhere on the line. Only the first
    // match in the order below is named: "--script FILE --seconds 5" in a windowed run complains
    // about --seconds. A new option that makes sense only in headless runs needs a place in this
    // chain.
    if (!o.headless) {
        const char* headlessOnly = o.seconds ? "--seconds" : !o.scriptFile.empty() ? "--script"
                                 : !o.screenshots.empty() ? "--screenshot"
                                 : o.drawEveryFrame       ? "--draw-every-frame"
                                 : !o.frameTimesFile.empty() ? "--frame-times"
                                 : o.nullPlatform         ? "--null-platform"
                                 : o.sound                ? "--sound"
                                                          : nullptr;
        if (headlessOnly) {
            error = std::string(headlessOnly) + ": only for --headless runs";
            return false;
        }
    }
    return true;
}

// Only the first line depends on the argument. The defaults, limits and exit codes quoted here are
// plain text, so a change to any of them elsewhere has to be repeated by hand.
std::string usage(const std::string& program)
{
    return "Usage: " + program + " [options]\n"
           "Frandelwickery, the laundry game.\n"
           "\n"
           "  --fullscreen          fill the screen (the picture keeps its shape; F11 toggles)\n"
           "  --windowed            play in a window (the default; wins over --kiosk's screen)\n"
           "  --window WxH          window size in pixels (default: the largest 4:3 window that\n"
           "                        fits the screen; headless 1024x768)\n"
           "  --nosound             play without sound, opening no sound device\n"
           "  --kiosk               the whole screen, and no way out for the child: the back key\n"
           "                        on the title and the window's close button do nothing;\n"
           "                        Ctrl+Alt+Q ends the game\n"
           "  --data-dir DIR        where settings.txt and the photo go\n"
           "                        (default $XDG_DATA_HOME/frandelwickery/progress)\n"
           "  --no-album            keep no dated copy of each photo in the album\n"
           "  --album-dir DIR       where the album goes (default: the pictures folder's\n"
           "                        Frandelwickery/; headless runs keep an album only with this\n"
           "                        or --album)\n"
           "  --reset               remove the child's progress and album photos (asking first\n"
           "                        on a terminal), then end\n"
           "  --squeeze LIST        the host's answers to the screen squeeze question, comma-separated,\n"
           "                        each above 0 and at most 1, the last one repeated\n"
           "                        (default 1.0: no answer yet)\n"
           "  --log FILE            write every debug line of the game to FILE (a regular file;\n"
           "                        past 32 MB it becomes FILE.1, replacing an older one, and\n"
           "                        FILE starts afresh)\n"
           "  --seed N              seed of the random numbers (default: new each run; 1 headless)\n"
           "  --verbose             windowed runs: what the game does, on stderr (the lines of\n"
           "                        every frame only go to --log)\n"
           "  --software            draw with SDL's software renderer, as where OpenGL is missing\n"
           "  --easy-hands          tap to pick a thing up and tap again to let it go, no dragging\n"
           "  --scan                one-switch play: the highlight steps by itself, Space, Enter,\n"
           "                        a mouse button or a gamepad button chooses\n"
           "  --scan-seconds S      how long the highlight stays on each thing (default 1.5)\n"
           "  --version             the game's version\n"
           "  --help                this text\n"
           "\n"
           "The settings a parent chooses can also be written in\n"
           "$XDG_CONFIG_HOME/frandelwickery/frandelwickery.conf or /etc/frandelwickery.conf,\n"
           "one a line, as the options without their dashes (\"kiosk\", \"data-dir = /srv/kids\");\n"
           "the command line wins over both, the user's file over the computer's.\n"
           "\n"
           "Headless scripted runs (simulated time at 60 frames a second, no display):\n"
           "  --headless            run without a window; debug lines go to stderr unless --log\n"
           "  --seconds S           length of the run (default: 2 s after the last script event,\n"
           "                        or 12 s; at least up to the last screenshot)\n"
           "  --script FILE         events, one a line: '<seconds> down|move|up|tap <x> <y>',\n"
           "                        '<seconds> back|background|foreground'; x, y in window pixels\n"
           "                        from the top left; # comments\n"
           "  --screenshot S:FILE   save a PNG of the frame at S seconds (repeatable)\n"
           "  --draw-every-frame    draw every frame as a window does (by default only the frames\n"
           "                        a screenshot or a photo needs are drawn)\n"
           "  --frame-times FILE    write each frame's time in ms, drawing finished, one a line\n"
           "  --null-platform       play without SDL: nothing drawn, saved or heard (the floor\n"
           "                        of the run's speed and memory)\n"
           "  --album               keep the album in a headless run too\n"
           "  --sound               be heard: the sounds go to the sound device SDL_AUDIODRIVER\n"
           "                        names (disk: a file) and every frame waits for the sound\n"
           "                        before it, so that each sound starts at its frame\n"
           "\n"
           "One copy of the game plays on a data folder at a time: a second window brings the\n"
           "first to the front, a second headless run on it is refused (exit 2).\n"
           "--screenshot, --log and --frame-times write regular files only.\n"
           "\n"
           "Exit codes: 0 done, 1 the run failed, 2 bad command line or script.\n";
}

} // namespace desktop
