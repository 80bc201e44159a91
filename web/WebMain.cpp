// The game in a browser page: the SDL backend built for WebAssembly, driven by the browser's
// animation frames instead of a loop of its own, since a loop that never returns would block
// the page. The page (index.html) passes the desktop program's options in its address:
// ?headless&script=...&screenshot=S:FILE runs a script on simulated time, as the desktop's
// --headless --script does.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/DesktopHost.h"
#include "host/FrameTimes.h"
#include "host/Options.h"
#include "host/Script.h"
#include "host/ScriptedRun.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Frame.h"
#include "engine/runtime/FrameClock.h"
#include "engine/sdl/SdlHostApi.h"
#include "engine/services/FileSystem.h"
#include "engine/services/JavaCall.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "Classes/Globals.h"
#include "host/AppEntry.h"
#include "web/WebPage.h"

namespace {

// Where the page puts the game's files: the assets packed with it, and the folder kept in the
// browser's storage across visits.
constexpr const char* kAssetDir = "/game/";
constexpr const char* kDataDir = "/data/";
// A scripted run steps as many simulated frames as fit in this much of each animation frame.
constexpr double kScriptedMillisecondsPerCall = 25;

struct WebGame {
    desktop::Options options;
    eng::Application* app = nullptr;
    std::unique_ptr<eng::Platform> platform;
    std::unique_ptr<eng::FileSystem> files;
    std::unique_ptr<eng::Settings> settings;
    std::unique_ptr<eng::RandomSource> random;
    eng::HostTableJavaCall host;
    std::unique_ptr<web::KeptFiles> kept;
    bool leaving = false;
    bool firstFrameShown = false;
    bool hidden = false;
    // The wall clock the game's steps follow in real time.
    eng::FrameClock clock;
    // Sound effects still to be decoded: one a frame while the loading screen shows, since
    // the page has no threads to decode them on beside the game.
    std::vector<std::string> soundsAhead;

    // A scripted run on simulated time.
    std::unique_ptr<desktop::ScriptedRun> run;
    std::unique_ptr<desktop::FrameTimes> times;
    int code = 0;
};

WebGame* game = nullptr;

std::vector<std::string> soundsIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        if (ext == ".mp3" || ext == ".wav" || ext == ".m4a" || ext == ".ogg") names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void afterFrame(WebGame& g)
{
    g.kept->keepChanged();
    web::keepLevel(Level_no);
    if (!g.soundsAhead.empty()) {
        eng::sdl::preloadSound(*g.platform, g.soundsAhead.back());
        g.soundsAhead.pop_back();
    }
    if (!g.firstFrameShown) {
        g.firstFrameShown = true;
        web::firstFrameShown();
    }
}

// One simulated frame of a scripted run, as the desktop's headless run plays it.
void scriptedFrame(WebGame& g)
{
    bool drawn = false;
    const std::vector<std::string> unsaved = g.run->stepFrame(
        *g.app, [&] { g.times->step(*g.platform); },
        [&](const std::string& file) { return eng::sdl::saveScreenshot(*g.platform, file); }, drawn);
    for (const std::string& file : unsaved) {
        eng::log("web: could not save the screenshot %s", file.c_str());
        g.code = 1;
    }
}

void frame()
{
    WebGame& g = *game;
    if (g.options.headless) {
        const double until = emscripten_get_now() + kScriptedMillisecondsPerCall;
        while (!g.run->finished() && emscripten_get_now() < until) scriptedFrame(g);
        afterFrame(g);
        if (!g.run->finished()) return;
        emscripten_cancel_main_loop();
        if (!g.times->write()) {
            eng::log("web: could not write the frame times");
            g.code = 1;
        }
        web::runEnded(g.code);
        return;
    }
    if (web::leaveChosen()) g.leaving = true;
    const int steps = g.leaving ? -1 : eng::runFrame(*g.app, *g.platform, g.clock);
    if (steps < 0) {
        emscripten_cancel_main_loop();
        web::gameLeft();
        return;
    }
    // An animation frame that comes before the next step is due changes nothing and draws
    // nothing; the canvas keeps the last picture.
    if (steps > 0) afterFrame(g);
}

// A page hidden (another tab in front, the window minimised, the tablet's screen off) is a game
// in the background, as a phone app that leaves the screen: the frame loop stops and the music
// pauses, at once, since the browser gives a hidden page no animation frames in which the game
// could hear of it. Shown again, it plays on from where it was.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    WebGame& g = *game;
    if (g.leaving || event->hidden == g.hidden) return EM_FALSE;
    g.hidden = event->hidden;
    if (g.hidden) {
        eng::log("web: the page is hidden");
        eng::enterBackground(*g.app);
    } else {
        eng::log("web: the page is shown");
        eng::enterForeground(*g.app);
        g.clock.forget();
    }
    return EM_FALSE;
}

// The run length and screenshots of a scripted run, as the desktop program works them out.
bool planScript(WebGame& g)
{
    std::vector<desktop::ScriptEvent> events;
    std::string error;
    if (!g.options.scriptFile.empty() && !desktop::readScript(g.options.scriptFile, events, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    double seconds = 0;
    if (!desktop::runLength(g.options, events, seconds, error)) {
        std::fprintf(stderr, "frandelwickery: %s\n", error.c_str());
        return false;
    }
    g.run = std::make_unique<desktop::ScriptedRun>(events, g.options.screenshots, seconds);
    g.times = std::make_unique<desktop::FrameTimes>(g.options.frameTimesFile);
    return true;
}

} // namespace

// The page calls this once the files of its second package are in the asset folder: their
// sounds are decoded from then on, one a frame, as those the game started with are.
extern "C" EMSCRIPTEN_KEEPALIVE void fw_rest_arrived()
{
    if (game) game->soundsAhead = soundsIn(kAssetDir);
}

int main(int argc, char** argv)
{
    game = new WebGame(); // lives as long as the page
    WebGame& g = *game;
    std::string error;
    if (!desktop::parseOptions(argc, argv, g.options, error)) {
        std::fprintf(stderr, "frandelwickery: %s\n", error.c_str());
        return 2;
    }
    // Warnings always go to the browser's console; the debug lines, one a line as the desktop
    // prints them, only when the address asks for them (?verbose).
    eng::setLogSink([verbose = g.options.verbose](const std::string& line) {
        if (line.rfind("warning: ", 0) == 0) web::warn(line);
        else if (verbose) std::puts(line.c_str());
    });
    if (g.options.headless && !planScript(g)) return 2;

    g.app = createGameApplication();
    g.app->initGLContextAttrs();
    eng::sdl::PlatformOptions platformOptions;
    platformOptions.window = g.options.window;
    // The canvas fills the page; the game's frame is shown on it letterboxed, as a resized
    // desktop window shows it.
    platformOptions.frameAsAsked = true;
    platformOptions.forceSoftwareRenderer = g.options.software;
    g.platform = eng::sdl::createPlatform(platformOptions);
    if (!g.platform) {
        web::gameLeft();
        return 1;
    }

    const std::string data = g.options.dataDir.empty() ? kDataDir : g.options.dataDir + "/";
    g.files = std::make_unique<eng::FileSystem>(kAssetDir, data);
    eng::sdl::findSoundsAmong(*g.platform, *g.files);
    g.kept = std::make_unique<web::KeptFiles>(data);
    g.settings = std::make_unique<eng::Settings>(data + "settings.txt");
    g.random = std::make_unique<eng::RandomSource>(g.options.seed.value_or(g.options.headless ? 1 : uint64_t(emscripten_get_now())));
    desktop::HostBehaviour behaviour;
    behaviour.squeeze = g.options.squeeze;
    play_aids = g.options.aids;
    if (!g.options.headless) {
        behaviour.askToLeave = web::askToLeaveGame;
        behaviour.leave = [] { game->leaving = true; };
    }
    desktop::installDesktopHost(g.host, behaviour);

    eng::Director& director = eng::Director::getInstance();
    eng::Director::Services services;
    services.platform = g.platform.get();
    services.audio = g.platform->audio();
    services.settings = g.settings.get();
    services.files = g.files.get();
    services.random = g.random.get();
    services.javaCall = &g.host;
    services.pictureSaved = [](const std::string& picture) { game->kept->pictureSaved(picture); };
    director.install(services);
    director.setDrawEveryFrame(!g.options.headless || g.options.drawEveryFrame);

    // A tab the browser discarded and reloaded goes on at the level its child had reached.
    if (const int level = web::restoredLevel()) {
        Level_no = level;
        eng::log("web: the level reached before the tab was discarded: %d", level);
    }
    g.app->applicationDidFinishLaunching();
    g.soundsAhead = soundsIn(kAssetDir);
    if (!g.options.headless) emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    // The browser calls frame() once per animation frame from here on; main returns to it.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
