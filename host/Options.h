#pragma once
// Options holds the desktop program's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/PlayAids.h"
#include "engine/core/Math.h"

namespace desktop {

struct Screenshot {
    double seconds = 0;
    std::string file;
};

struct Options {
    eng::Size window{1024, 768};
    bool windowChosen = false; // --window given; else a window opens as large as the display allows
    bool fullscreen = false;
    bool windowed = false; // --windowed: a window even where --kiosk or the config file says otherwise
    std::vector<float> squeeze{1.0f}; // the host's answers to "getScaleLevel", the last repeated
    std::string dataDir;              // empty: the per-user folder
    // The album of dated photos: on in a window unless --no-album, on headless only when asked
    // for (--album, --album-dir), so that test runs leave the pictures folder alone.
    std::optional<bool> album;
    std::string albumDir; // empty: $(xdg-user-dir PICTURES)/Frandelwickery
    bool reset = false;   // remove the child's progress and album, then end
    std::string logFile;
    std::optional<uint64_t> seed;
    bool verbose = false;
    bool software = false; // SDL's software renderer, as where OpenGL is missing
    bool help = false;
    bool version = false;
    bool nosound = false; // no sound device opened at all
    // No way out for the child: the back key on the title and the window's close button do
    // nothing, the parent's Ctrl+Alt+Q ends the game; the whole screen unless --windowed.
    bool kiosk = false;
    // Headless scripted runs.
    bool headless = false;
    bool drawEveryFrame = false; // headless: draw every frame, as a window does
    bool nullPlatform = false;   // headless: no SDL at all, nothing drawn or heard
    bool sound = false;          // headless: heard, each frame in step with the sound mixed
    std::optional<double> seconds;
    std::string scriptFile;
    std::vector<Screenshot> screenshots;
    // Each frame's time in ms (its step, drawing finished), one a line, for measuring.
    std::string frameTimesFile;
    // Tap-to-carry and one-switch play (--easy-hands, --scan, --scan-seconds).
    PlayAids aids;
};

// False with `error` set ("--window: ...") when the command line cannot be used.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

// The text of --help.
std::string usage(const std::string& program);

} // namespace desktop
