#include "desktop/GameRun.h"

#include "host/ScriptedRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "desktop/DataFolder.h"
#include "desktop/ExitDialog.h"
#include "desktop/Kiosk.h"
#include "host/DesktopHost.h"
#include "host/FrameTimes.h"
#include "host/ScriptedRun.h"
#include "desktop/RunningCopy.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Frame.h"
#include "engine/runtime/FrameClock.h"
#include "engine/scene/Layer.h"
#include "engine/sdl/SdlHostApi.h"
#include "engine/services/Audio.h"
#include "engine/services/FileSystem.h"
#include "engine/services/JavaCall.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "host/AppEntry.h"

namespace desktop {
namespace {

// Said to the player on stderr, whatever the log is set to, and kept in the log too.
void tellPlayer(const std::string& message)
{
    std::fprintf(stderr, "frandelwickery: %s\n", message.c_str());
    eng::log("desktop: %s", message.c_str());
}

// Whether a file can be made in `dir`; `why` says what stands in the way when not.
bool canWriteIn(const std::string& dir, std::string& why)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // A file without a name, where the file system has them: a kill at any moment leaves
    // nothing behind.
    int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        why = std::strerror(errno);
        return false;
    }
    // Elsewhere a named one, gone again at once.
    std::string probe = dir + std::string(eng::kWriteTestPrefix) + "XXXXXX";
    fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::unlink(probe.c_str());
    ::close(fd);
    return true;
}

std::string dataFolder(const Options& o)
{
    std::string dir = o.dataDir.empty() ? defaultProgressFolder() : o.dataDir;
    if (dir.empty() || dir.back() != '/') dir += '/';
    // The game plays on without it; only what it keeps is lost. Said once, here, not at every
    // save.
    if (std::string why; !canWriteIn(dir, why)) {
        tellPlayer("cannot write in " + dir + " (" + why + "): progress and photos will not be kept");
    }
    return dir;
}

// Every photo the game saves is also kept, dated, in the album; said once when it cannot be.
std::function<void(const std::string&)> albumKeeper(const Options& o)
{
    if (!o.album.value_or(!o.headless)) return {};
    const std::string album = o.albumDir.empty() ? defaultAlbumFolder() : o.albumDir;
    auto failedBefore = std::make_shared<bool>(false);
    return [album, failedBefore](const std::string& picture) {
        if (std::filesystem::path(picture).filename() != "Image_Save.png") return;
        std::string why;
        const std::string kept = keepInAlbum(picture, album, why);
        if (!kept.empty()) {
            eng::log("desktop: the photo is kept in the album as %s", kept.c_str());
        } else if (!*failedBefore) {
            *failedBefore = true;
            tellPlayer("cannot keep the photo in the album " + album + " (" + why + ")");
        }
    };
}

// Whether this copy may play on the data folder `lock` was taken on; `code` is the exit code
// when not. A second copy on a folder in use would lose the first one's photos and mix up the
// settings: a window (a child double-clicking the icon) is told the game is already running
// and ends well; a headless run is a mistake of the command line.
bool mayPlay(const Options& o, const std::string& dir, const eng::FolderLock& lock, int& code)
{
    if (lock.state() == eng::FolderLock::State::NoLock) {
        eng::log("desktop: no lock on %s (%s): playing without owning it", dir.c_str(), lock.why().c_str());
        return true;
    }
    if (lock.state() == eng::FolderLock::State::Owned) return true;
    if (o.headless) {
        tellPlayer("the data folder " + dir + " is in use by another copy of the game; --data-dir chooses another");
        code = 2;
    } else {
        tellPlayer(RunningCopy::askToShow(dir) ? "the game is already running; its window is brought to the front"
                                               : "the game is already running (on " + dir + ")");
        code = 0;
    }
    return false;
}

uint64_t seedFor(const Options& o)
{
    if (o.seed) return *o.seed;
    if (o.headless) return 1; // headless runs repeat to the frame
    std::random_device device;
    return (uint64_t(device()) << 32) | device();
}

// Simulated time: frame n starts at n / 60 s, until `seconds` or a request to quit. Returns the
// exit code: 1 when a screenshot could not be saved or was not reached.
int runHeadless(eng::Application& app, eng::Platform& platform, bool canSave, const std::vector<ScriptEvent>& events,
                double seconds, const std::vector<Screenshot>& screenshots, bool drawEveryFrame, bool heard,
                FrameTimes& times, const std::function<void()>& firstFrameDone)
{
    eng::Director& director = eng::Director::getInstance();
    ScriptedRun run(events, screenshots, seconds);
    int code = 0;
    bool drawnOne = false;
    std::vector<eng::InputEvent> polled;
    while (!run.finished()) {
        // Nothing comes in headless but the request to quit (SIGINT, SIGTERM): the run ends
        // there, cleanly, as a window closed.
        polled.clear();
        platform.pollEvents(polled);
        if (std::any_of(polled.begin(), polled.end(), [](const eng::InputEvent& e) { return e.type == eng::InputEvent::Type::Quit; })) {
            const size_t missed = run.screenshotsLeft();
            eng::log("desktop: asked to quit at %.2f s of %.2f s; %zu screenshots not taken",
                     double(run.frame()) / FramesPerSecond, seconds, missed);
            if (missed > 0) code = 1;
            break;
        }
        // A run that is heard keeps in step with its sound device, so that the sounds each
        // frame asks for start in the output at that frame.
        if (heard) eng::sdl::keepSoundInStep(platform, run.frame(), int(FramesPerSecond));
        bool shot = false;
        const std::vector<std::string> unsaved = run.stepFrame(
            app, [&] { times.step(platform); },
            [&](const std::string& file) { return canSave && eng::sdl::saveScreenshot(platform, file); }, shot);
        for (const std::string& file : unsaved) {
            eng::log("desktop: could not save the screenshot %s", file.c_str());
            code = 1;
        }
        if (!drawnOne && (drawEveryFrame || shot)) {
            drawnOne = true;
            firstFrameDone();
        }
        // Simulated time leaves each frame all the time it wants.
        director.useIdleTime([] { return true; });
    }
    if (!times.write()) {
        eng::log("desktop: could not write the frame times");
        code = 1;
    }
    return code;
}

// Real time until the window closes or the player leaves: each frame runs the steps the
// platform's clock says are due (FrameClock), then the loop waits for the next one, doing the
// work ahead the frames to come need in the meantime. With vsync the frame's showing waits for
// the display as well; the game's pace is the clock's either way, at any refresh rate.
void runWindowed(eng::Application& app, eng::Platform& platform, const bool& leaving,
                 const std::function<void()>& firstFrameDone, RunningCopy& copy)
{
    eng::Director& director = eng::Director::getInstance();
    eng::FrameClock clock;
    bool firstFrame = true;
    while (!leaving) {
        const int steps = eng::runFrame(app, platform, clock);
        if (steps < 0) break;
        // A copy started again on the same folder: this window is the one to play in.
        if (copy.askedToShow()) {
            eng::log("desktop: the game was started again; its window is brought to the front");
            eng::sdl::bringWindowToFront(platform);
        }
        if (firstFrame && steps > 0) {
            firstFrameDone();
            firstFrame = false;
        }
        const double interval = director.getAnimationInterval();
        const double now = platform.now();
        // In the background nothing is due: the loop looks again a frame later.
        const double due = clock.counting() ? clock.nextStepDue(now, interval) : now + interval;
        // What the next frames will need, done in the time this one leaves, short of a margin
        // for the work that cannot be cut short once begun (a picture made into a texture).
        const double idleUntil = due - interval / 8;
        director.useIdleTime([&] { return platform.now() < idleUntil; });
        const double wait = due - platform.now();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(wait, interval)));
    }
}

} // namespace

int runGame(const Options& o, const std::vector<ScriptEvent>& events, double seconds)
{
    // The data folder first: a second copy on it goes no further.
    const std::string dir = dataFolder(o);
    const eng::FolderLock lock(dir);
    if (int code = 0; !mayPlay(o, dir, lock, code)) return code;

    eng::Application* app = createGameApplication();
    app->initGLContextAttrs();

    // The window is known by the menu entry's name (WM_CLASS, Wayland's app id), so that the
    // desktop shows it as the entry it was started from, with its icon.
    ::setenv("SDL_VIDEO_X11_WMCLASS", "org.frandelwickery.Frandelwickery", 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.frandelwickery.Frandelwickery", 0);
    eng::sdl::PlatformOptions platformOptions;
    platformOptions.iconFile = eng::FileSystem::programFilesDir(eng::FileSystem::kInstalledAssets) + "icons/window.png";
    platformOptions.window = o.window;
    platformOptions.fitWindowToDisplay = !o.headless && !o.windowChosen;
    platformOptions.fullscreen = o.fullscreen || (o.kiosk && !o.windowed);
    platformOptions.silent = o.nosound;
    platformOptions.headless = o.headless;
    platformOptions.headlessHeard = o.headless && o.sound;
    platformOptions.forceSoftwareRenderer = o.software;
    platformOptions.decodePicturesAhead = !o.headless || o.drawEveryFrame;
    // Headless runs draw only the frames a screenshot or a photo needs, and most need none.
    platformOptions.openRendererWhenDrawing = o.headless && !o.drawEveryFrame;
    bool noDisplay = false;
    std::unique_ptr<eng::Platform> platform =
        o.nullPlatform ? nullptr : eng::sdl::createPlatform(platformOptions, &noDisplay);
    const bool sdl = platform != nullptr;
    if (o.nullPlatform) {
        platform = std::make_unique<eng::NullPlatform>(o.window);
    } else if (!sdl) {
        if (!o.headless) {
            if (noDisplay) {
                tellPlayer("there is no display to open a window on (DISPLAY or WAYLAND_DISPLAY is not set, or "
                           "cannot be reached); --headless runs the game without one");
            } else {
                tellPlayer("no window could be opened (run with --verbose to see why)");
            }
            return 1;
        }
        platform = std::make_unique<eng::NullPlatform>(o.window);
        eng::log("desktop: the SDL headless platform failed; running on the null platform (no pictures drawn)");
    }

    if (sdl && !o.headless && !o.nosound && !eng::sdl::hasSound(*platform)) tellPlayer("no sound device: playing without sound");

    eng::FileSystem files(eng::FileSystem::programFilesDir(eng::FileSystem::kInstalledAssets), dir,
                          lock.state() == eng::FolderLock::State::Owned);
    if (sdl) eng::sdl::findSoundsAmong(*platform, files);
    eng::Settings settings(files.getWritablePath() + "settings.txt");
    eng::RandomSource random(seedFor(o));
    eng::HostTableJavaCall host;
    bool leaving = false;
    HostBehaviour behaviour;
    behaviour.squeeze = o.squeeze;
    play_aids = o.aids;
    // In kiosk mode the back key on the title asks nothing: the game goes on.
    if (!o.headless && !o.kiosk) {
        behaviour.askToLeave = askToLeaveGame;
        behaviour.leave = [&leaving] { leaving = true; };
    }
    installDesktopHost(host, behaviour);

    eng::Director& director = eng::Director::getInstance();
    eng::Director::Services services;
    services.platform = platform.get();
    services.audio = platform->audio();
    services.settings = &settings;
    services.files = &files;
    services.random = &random;
    services.javaCall = &host;
    services.pictureSaved = albumKeeper(o);
    director.install(services);
    director.setDrawEveryFrame(!o.headless || o.drawEveryFrame);

    app->applicationDidFinishLaunching();
    // Once a window's first frame is drawn, the sounds only FFmpeg reads are decoded on a
    // worker, so that neither the first frame nor the first play of one of them waits for
    // FFmpeg. Headless runs are heard by nobody and decode no sound at all.
    const auto firstFrameDone = [&] {
        if (sdl && !o.headless) eng::sdl::decodeSoundsAhead(*platform, files.assetDir());
    };
    int code = 0;
    if (o.headless) {
        FrameTimes times(o.frameTimesFile);
        const bool heard = sdl && o.sound;
        if (heard) eng::sdl::decodeSoundsAhead(*platform, files.assetDir());
        code = runHeadless(*app, *platform, sdl, events, seconds, o.screenshots, o.drawEveryFrame, heard, times,
                           firstFrameDone);
    } else {
        std::optional<KioskKeys> kiosk;
        if (o.kiosk) kiosk.emplace(leaving);
        RunningCopy copy(dir);
        runWindowed(*app, *platform, leaving, firstFrameDone, copy);
        // The window is closing: nothing more will be heard, so the sound device is not drained.
        if (sdl) eng::sdl::leaveSoundDeviceToTheSystem(*platform);
    }
    director.reset();
    return code;
}

} // namespace desktop
