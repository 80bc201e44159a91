/*
 * Runs the engine for tests, by default on a null platform, with time moving only when a step is
 * asked for. The constructor captures the log and installs services held by Impl into the
 * Director; input helpers then queue events there, and tap and drag also step so that each stage
 * gets its own frame. The destructor resets the Director while those services still exist. The
 * Director and the log sink are shared by the process, so one Headless should live at a time.
 */
#include "engine/testing/Headless.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/NullPlatform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/services/FileSystem.h"
#include "engine/services/JavaCall.h"
#include "engine/services/Random.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/Settings.h"

namespace eng::testing {

namespace {
std::string makeTemporaryFolder()
{
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = base + "/frandelwickery-test-XXXXXX";
    // mkdtemp writes the name it chose over the X's in place, so `pattern` then names the real
    // folder.
    if (!::mkdtemp(pattern.data())) return base + "/";
    return pattern + "/";
}

std::string withSlash(std::string dir)
{
    // File names are appended straight to the result. An empty string stays empty, as a slash
    // alone would mean the root folder.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
} // namespace

struct Headless::Impl {
    Options options;
    std::unique_ptr<NullPlatform> nullPlatform;
    // Not owned: points at nullPlatform or at the platform given in the options.
    Platform* platform = nullptr;
    RecordingAudio audio;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<FileSystem> files;
    RandomSource random;
    HostTableJavaCall host;
    std::vector<std::string> log;
    LogSink previousSink;
    std::string writableDir;
    // True only for a folder made here; one given by the caller is left in place with its files.
    bool ownsWritableDir = false;
    Application* app = nullptr;
};

Headless::Headless() : Headless(Options{}) {}

Headless::Headless(Options options) : impl_(std::make_unique<Impl>())
{
    Impl& h = *impl_;
    h.options = options;
    h.previousSink = getLogSink();
    // Set before the services are made, so that warnings from their construction, such as one
    // about a damaged settings file, are captured too.
    setLogSink([this](const std::string& line) { impl_->log.push_back(line); });

    Director& director = Director::getInstance();
    director.reset();

    if (options.writableDir.empty()) {
        h.writableDir = makeTemporaryFolder();
        h.ownsWritableDir = true;
    } else {
        h.writableDir = withSlash(options.writableDir);
    }
    const std::string assetDir = options.assetDir.empty() ? FileSystem::executableDir() : options.assetDir;
    h.files = std::make_unique<FileSystem>(assetDir, h.writableDir);
    // Reads the file at once, so the folder must be settled by now. Giving a second Headless the
    // same writableDir lets a test see what the first one saved.
    h.settings = std::make_unique<Settings>(h.writableDir + "settings.txt");
    // The same seed gives the same sequence of numbers; seed 0 acts as seed 1.
    h.random.seed(options.seed);

    if (options.platform) {
        h.platform = options.platform;
    } else {
        h.nullPlatform = std::make_unique<NullPlatform>(options.frame);
        h.platform = h.nullPlatform.get();
    }

    // These are plain pointers into Impl, so Impl has to outlive the Director's use of them.
    Director::Services services;
    services.platform = h.platform;
    services.audio = &h.audio; // always the recorder, so tests can hear what was played
    services.settings = h.settings.get();
    services.files = h.files.get();
    services.random = &h.random;
    services.javaCall = &h.host;
    director.install(services);
    director.setView(makeRef<View>("Frandelwickery", h.platform->frameSize()));
    // stepSeconds() divides by this interval to turn seconds into frames.
    director.setAnimationInterval(1.0 / 60.0);
}

Headless::~Headless()
{
    // The order matters: the Director is reset while its services and the capturing sink still
    // exist, and the sink is put back before the log it writes to is destroyed.
    Director::getInstance().reset();
    setLogSink(impl_->previousSink);
    if (impl_->ownsWritableDir) {
        // With an error code, a folder that cannot be removed does not throw out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(impl_->writableDir, ec);
    }
}

bool Headless::launch(Application& app)
{
    // Stored before the launch, so background() and foreground() reach this application. Only its
    // address is kept, so it must outlive their use.
    impl_->app = &app;
    return app.applicationDidFinishLaunching();
}

void Headless::run(RefPtr<Scene> scene) { Director::getInstance().runWithScene(std::move(scene)); }

void Headless::step(int frames)
{
    Director& director = Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director.step();
        // Simulated time leaves each frame all the time it wants between it and the next, as
        // the desktop program's headless run does.
        director.useIdleTime([] { return true; });
    }
}

void Headless::stepSeconds(float seconds)
{
    // Rounded, as a float is rarely exact: 0.7f at 60 frames a second comes to about 41.999999,
    // which a plain cast would cut to 41 instead of 42. Negative times step no frames.
    const double frames = std::round(static_cast<double>(seconds) / Director::getInstance().getAnimationInterval());
    step(static_cast<int>(std::max(0.0, frames)));
}

uint64_t Headless::frame() const { return Director::getInstance().getFrameCount(); }

namespace {
void queueTouch(InputEvent::Type type, float x, float y)
{
    InputEvent e;
    e.type = type;
    // One id for down, move and up makes them a single finger; two touches at once cannot be made
    // with these helpers.
    e.id = 0;
    e.location = {x, y};
    Director::getInstance().queueEvent(e);
}
} // namespace

void Headless::touchDown(float x, float y) { queueTouch(InputEvent::Type::TouchDown, x, y); }
void Headless::touchMove(float x, float y) { queueTouch(InputEvent::Type::TouchMove, x, y); }
void Headless::touchUp(float x, float y) { queueTouch(InputEvent::Type::TouchUp, x, y); }

void Headless::pointerMove(float x, float y) { queueTouch(InputEvent::Type::PointerMove, x, y); }

// The step between down and up puts them in different frames, so a tap moves time on.
void Headless::tap(float x, float y)
{
    touchDown(x, y);
    step();
    touchUp(x, y);
    step();
}

void Headless::drag(Vec2 from, Vec2 to, int steps, const std::function<void()>& held)
{
    touchDown(from.x, from.y);
    step();
    // At least one move, which also keeps the division below from being by zero. From x = 0 to 100
    // in 4 steps, the moves go to 25, 50, 75 and 100.
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
        step();
    }
    // Runs after the last move has been stepped and before the release, so a test can look at the
    // state in mid-drag.
    if (held) held();
    touchUp(to.x, to.y);
    step();
}

// Queues the release alone, with no press before it, and does not step.
void Headless::key(int keyCode)
{
    InputEvent e;
    e.type = InputEvent::Type::KeyRelease;
    e.keyCode = keyCode;
    Director::getInstance().queueEvent(e);
}

void Headless::background()
{
    // The launched application comes first; without one, the current instance, if there is one, is
    // told.
    Application* app = impl_->app ? impl_->app : Application::getInstance();
    if (app) app->applicationDidEnterBackground();
    // As a phone's audio system does for an app it hides.
    Director::getInstance().getAudio().pauseAllEffects();
}

void Headless::foreground()
{
    // The reverse order of background(): effects resume before the application hears of it.
    Director::getInstance().getAudio().resumeAllEffects();
    Application* app = impl_->app ? impl_->app : Application::getInstance();
    if (app) app->applicationWillEnterForeground();
}

Vec2 Headless::worldToView(Vec2 world) const
{
    Director& director = Director::getInstance();
    if (View* view = director.getView()) return view->worldToView(world);
    // With no view, only y is flipped: at a window height of 320, world y 20 becomes 300.
    return {world.x, director.getWinSize().height - world.y};
}

void Headless::tapNode(Node* node)
{
    if (!node) return;
    const Size s = node->getContentSize();
    // Aims at the middle of the content box, so a node of 100 by 40 is tapped at its own (50, 20).
    // The tap goes to that place on the screen, not to the node itself, so a node lying over it
    // may take the touch.
    const Vec2 view = worldToView(node->convertToWorldSpace({s.width / 2, s.height / 2}));
    tap(view.x, view.y);
}

const std::vector<std::string>& Headless::logLines() const { return impl_->log; }

bool Headless::logged(const std::string& substring) const { return countLogged(substring) > 0; }

int Headless::countLogged(const std::string& substring) const
{
    // Counts lines, not occurrences: a line holding the text twice counts once, and an empty text
    // matches every line.
    return static_cast<int>(std::count_if(impl_->log.begin(), impl_->log.end(), [&](const std::string& line) {
        return line.find(substring) != std::string::npos;
    }));
}

void Headless::clearLog() { impl_->log.clear(); }

RecordingAudio& Headless::audio() { return impl_->audio; }
HostTableJavaCall& Headless::host() { return impl_->host; }
Settings& Headless::settings() { return *impl_->settings; }
const std::string& Headless::writableDir() const { return impl_->writableDir; }
// Null until launch() is called.
Application* Headless::application() const { return impl_->app; }

} // namespace eng::testing
