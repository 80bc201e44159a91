#include "engine/runtime/Director.h"

#include "engine/action/ActionRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/FramePainter.h"
#include "engine/runtime/SceneSwitcher.h"
#include "engine/runtime/View.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeContext.h"
#include "engine/scene/RenderTexture.h"
#include "engine/services/FileSystem.h"
#include "engine/services/JavaCall.h"
#include "engine/services/Random.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/Scheduler.h"
#include "engine/services/Settings.h"
#include "engine/services/TextureCache.h"

namespace eng {

namespace {
constexpr double kDefaultInterval = 1.0 / 60.0;
} // namespace

// The director's parts are what the nodes are given as their context.
struct Director::Impl final : NodeContext {
    // The parts. Held by pointer so reset() can swap in fresh ones while the old ones'
    // contents are destroyed (their destruction calls back through the nodes' context).
    std::unique_ptr<Scheduler> scheduler_ = std::make_unique<Scheduler>();
    std::unique_ptr<ActionRunner> runner = std::make_unique<ActionRunner>();
    std::unique_ptr<EventDispatcher> dispatcher = std::make_unique<EventDispatcher>();
    std::unique_ptr<TextureCache> textures_ = std::make_unique<TextureCache>();

    // The services, and the do-nothing stand-ins for those not installed.
    Services services;
    Audio* audio = nullptr;
    RecordingAudio silentAudio;
    Settings memorySettings;
    std::unique_ptr<FileSystem> defaultFiles;
    RandomSource defaultRandom;
    HostTableJavaCall defaultJavaCall;

    RefPtr<View> view;

    SceneSwitcher scenes;
    FramePainter painter;

    // The loop.
    double interval = kDefaultInterval;
    bool animating = true;
    uint64_t frame = 0;
    bool drawEveryFrame = false;
    bool drawRequested = false;
    std::vector<InputEvent> queued, delivering;

    Renderer* renderer() const { return services.platform ? services.platform->renderer() : nullptr; }

    ActionHost& actions() override { return *runner; }
    Scheduler& scheduler() override { return *scheduler_; }
    TextureCache& textures() override { return *textures_; }
    RandomSource& random() override { return services.random ? *services.random : defaultRandom; }
    FileSystem& files() override
    {
        if (services.files) return *services.files;
        if (!defaultFiles) {
            defaultFiles = std::make_unique<FileSystem>(FileSystem::programFilesDir(FileSystem::kInstalledAssets),
                                                        FileSystem::defaultWritableDir());
        }
        return *defaultFiles;
    }
    // The design resolution once set, before that the frame size.
    Size designSize() const override
    {
        if (view) return view->getDesignResolutionSize();
        if (services.platform) return services.platform->frameSize();
        return {1024, 768};
    }

    void deliver(Director& director, const InputEvent& e)
    {
        EventDispatcher& events = *dispatcher;
        // A lost release ends the touch even while input is off: what the finger carried is let
        // go of, and no later press finds the touch still held.
        if (e.type == InputEvent::Type::TouchCancel) {
            events.touchCancelAll();
            return;
        }
        // Checked per event: a handler that switches dispatch off drops the rest of the frame's input.
        if (!events.isEnabled()) return;
        Scene* scene = scenes.running();
        using T = InputEvent::Type;
        switch (e.type) {
        case T::TouchDown: events.touchDown(scene, e.id, e.location, director.viewToWorld(e.location)); break;
        case T::TouchMove: events.touchMove(e.id, e.location, director.viewToWorld(e.location)); break;
        case T::TouchUp: events.touchUp(e.id, e.location, director.viewToWorld(e.location)); break;
        case T::KeyRelease: events.keyReleased(scene, e.keyCode); break;
        case T::PointerMove: events.pointerMove(e.location, director.viewToWorld(e.location)); break;
        default: break; // background, foreground and quit are the host's business
        }
    }

    void writePendingSaves();
    // One step of the frame interval; drawn when it is the last of its frame (see runSteps).
    void step(Director& director, bool lastOfFrame);
};

Director& Director::getInstance()
{
    static Director director;
    return director;
}

namespace {
// Nodes find their context from the start: the director, which provides it, is made as the
// program starts rather than when first asked for.
[[maybe_unused]] const Director& g_madeAtStart = Director::getInstance();
} // namespace

Director::Director() : impl_(std::make_unique<Impl>())
{
    impl_->audio = &impl_->silentAudio;
    setNodeContext(impl_.get());
}

Director::~Director()
{
    reset();
    setNodeContext(nullptr);
}

// ---- scenes ----------------------------------------------------------------------------------

void Director::runWithScene(RefPtr<Scene> scene) { replaceScene(std::move(scene)); }

void Director::replaceScene(RefPtr<Scene> scene, Transition transition)
{
    impl_->scenes.request(std::move(scene), transition);
}

Scene* Director::getRunningScene() const { return impl_->scenes.running(); }
Scene* Director::getOutgoingScene() const { return impl_->scenes.outgoing(); }
bool Director::isInTransition() const { return impl_->scenes.inTransition(); }


// ---- window and resolution -------------------------------------------------------------------

View* Director::getView() const { return impl_->view.get(); }
void Director::setView(RefPtr<View> view) { impl_->view = std::move(view); }

Size Director::getWinSize() const { return impl_->designSize(); }

Vec2 Director::viewToWorld(Vec2 viewPoint) const
{
    if (impl_->view) return impl_->view->viewToWorld(viewPoint);
    return {viewPoint.x, getWinSize().height - viewPoint.y};
}

// ---- the frame loop --------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds)
{
    if (seconds > 0) impl_->interval = seconds;
}
double Director::getAnimationInterval() const { return impl_->interval; }
void Director::stopAnimation() { impl_->animating = false; }
void Director::startAnimation() { impl_->animating = true; }
bool Director::isAnimating() const { return impl_->animating; }
uint64_t Director::getFrameCount() const { return impl_->frame; }
void Director::setDrawEveryFrame(bool every) { impl_->drawEveryFrame = every; }
void Director::requestDraw() { impl_->drawRequested = true; }
void Director::queueEvent(const InputEvent& event) { impl_->queued.push_back(event); }

void Director::step() { impl_->step(*this, true); }

void Director::runSteps(int steps)
{
    Impl& d = *impl_;
    if (steps <= 0 || !d.animating) {
        // Input waits for the next step; a stopped loop drops it, as step() does.
        if (!d.animating) step();
        return;
    }
    for (int i = 0; i < steps; ++i) d.step(*this, i == steps - 1);
}

void Director::Impl::step(Director& director, bool lastOfFrame)
{
    Impl& d = *this;
    // What the last transition left, when no time between frames took it apart.
    d.scenes.takeApartTheLeftScene(*d.textures_);
    if (!d.animating) {
        d.queued.clear();
        return;
    }
    ++d.frame;
    d.runner->setFrame(d.frame);
    d.scheduler_->setFrame(d.frame);
    // The window may have been resized since the last frame: touches and drawing both go
    // through the view's mapping onto the surface as it is now.
    if (d.view && d.services.platform) {
        const Size surface = d.services.platform->surfaceSize();
        if (surface != d.view->getSurfaceSize() && surface.width > 0 && surface.height > 0) {
            d.view->setSurfaceSize(surface);
            const Rect vp = d.view->getViewportRect();
            log("view: %.0fx%.0f pixels, the picture %.0fx%.0f at (%.0f, %.0f)", surface.width, surface.height,
                vp.size.width, vp.size.height, vp.origin.x, vp.origin.y);
        }
    }

    // (1) Input that arrived since the last frame.
    d.delivering.swap(d.queued);
    d.queued.clear();
    for (const InputEvent& e : d.delivering) d.deliver(director, e);
    d.delivering.clear();

    // (2) A switch asked for.
    d.scenes.take(*d.dispatcher, *d.textures_);

    // (3) Actions, then timers.
    const float dt = static_cast<float>(d.interval);
    d.runner->tick(dt, d.frame);
    d.scheduler_->tick(dt, d.frame);
    d.scenes.advance(d.interval);

    // (4) Draw: once a frame, after its last step. A picture to save is drawn at its own step.
    const bool wanted = (lastOfFrame && (d.drawEveryFrame || d.drawRequested)) || d.hasPendingSaves();
    if (lastOfFrame) d.drawRequested = false;
    if (Renderer* r = d.renderer(); wanted && r) {
        if (d.hasPendingSaves()) d.writePendingSaves();
        d.painter.paint(*r, d.view.get(), director.getWinSize(), d.scenes, d.drawing());
    } else if (d.hasPendingSaves() && !d.renderer()) {
        for (auto& rt : d.takePendingSaves())
            logWarning("cannot save picture %s: nothing draws", rt->getPendingSaveName().c_str());
    }

    if (d.scenes.transitionDone()) {
        d.painter.endTransition();
        d.scenes.finishTransition(*d.dispatcher);
    }
}

bool Director::useIdleTime(const std::function<bool()>& timeLeft)
{
    Impl& d = *impl_;
    if (timeLeft() && d.scenes.takeApartTheLeftScene(*d.textures_)) return true;
    Renderer* r = d.renderer();
    // Only runs that draw every frame have frames to keep smooth.
    if (!r || !d.animating || !d.drawEveryFrame) return false;
    return r->workAhead(timeLeft);
}

// ---- the parts -------------------------------------------------------------------------------

Scheduler& Director::getScheduler() { return *impl_->scheduler_; }
EventDispatcher& Director::getEventDispatcher() { return *impl_->dispatcher; }
ActionRunner& Director::getActionRunner() { return *impl_->runner; }
TextureCache& Director::getTextureCache() { return *impl_->textures_; }
Audio& Director::getAudio() { return *impl_->audio; }
Settings& Director::getSettings() { return impl_->services.settings ? *impl_->services.settings : impl_->memorySettings; }

FileSystem& Director::getFileSystem() { return impl_->files(); }
RandomSource& Director::getRandom() { return impl_->random(); }
JavaCall& Director::getJavaCall() { return impl_->services.javaCall ? *impl_->services.javaCall : impl_->defaultJavaCall; }
Platform* Director::getPlatform() const { return impl_->services.platform; }

void Director::install(const Services& services)
{
    impl_->services = services;
    Audio* audio = services.audio;
    if (!audio && services.platform) audio = services.platform->audio();
    impl_->audio = audio ? audio : &impl_->silentAudio;
    // The pictures are read from the files installed; a run that draws without them reads the
    // program's own.
    Renderer* renderer = impl_->renderer();
    impl_->textures_->use(renderer, services.files ? services.files : renderer ? &impl_->files() : nullptr);
}

void Director::reset()
{
    Impl& d = *impl_;
    d.takePendingSaves();
    d.painter.releasePictures(d.renderer());
    d.scenes.clear();

    // Fresh parts first, then the old ones go: destroying what they hold may call back in.
    {
        auto oldRunner = std::move(d.runner);
        d.runner = std::make_unique<ActionRunner>();
        auto oldScheduler = std::move(d.scheduler_);
        d.scheduler_ = std::make_unique<Scheduler>();
        auto oldDispatcher = std::move(d.dispatcher);
        d.dispatcher = std::make_unique<EventDispatcher>();
        oldRunner.reset();
        oldScheduler.reset();
        oldDispatcher.reset();
    }
    d.textures_->removeAll();
    d.textures_->setBudget(TextureCache::kDefaultBudget);

    d.drawing().clear();
    d.painter.forgetBars();
    d.queued.clear();
    d.delivering.clear();
    d.view.reset();
    d.services = {};
    d.textures_->use(nullptr, nullptr);
    d.audio = &d.silentAudio;
    d.silentAudio = RecordingAudio();
    d.memorySettings = Settings();
    d.defaultFiles.reset();
    d.defaultRandom = RandomSource();
    d.defaultJavaCall = HostTableJavaCall();
    d.interval = kDefaultInterval;
    d.animating = true;
    d.frame = 0;
    d.drawEveryFrame = false;
    d.drawRequested = false;
}

void Director::Impl::writePendingSaves()
{
    // Kept alive by this list until written, even when nobody else holds them.
    const std::vector<RefPtr<RenderTexture>> saves = takePendingSaves();
    FileSystem* files = services.files ? services.files : defaultFiles.get();
    const std::string folder = files ? files->getWritablePath() : std::string();
    for (auto& rt : saves) {
        const std::string name = rt->getPendingSaveName();
        // What failed is said by the save itself, once.
        if (!name.empty() && rt->writePendingSave(folder) && services.pictureSaved) services.pictureSaved(folder + name);
    }
}

} // namespace eng
