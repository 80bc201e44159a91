#include "engine/runtime/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionRunner.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/Touch.h"
#include "engine/runtime/ScenePicture.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/TransitionDrawing.h"
#include "engine/runtime/View.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/services/FileSystem.h"
#include "engine/services/JavaCall.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/Settings.h"
#include "engine/services/TextureCache.h"

namespace eng {

namespace {
constexpr double kDefaultInterval = 1.0 / 60.0;
// Frames add up 1/60 s at a time; a transition this close to its end has reached it.
constexpr double kEpsilon = 1e-5;
// The incoming scene's picture of a cross-fade or wipe is painted in this many bands of rows,
// one a frame from the switch's on, and laid over the old scene from the frame after.
constexpr int kPictureBands = 2;

// Takes a departing tree apart from the leaves up. Call-backs of screens often hold nodes
// further up their own tree (a listener or a button handler keeping its layer), which would
// keep the whole screen alive in a loop; with every parent-to-child link cut and every
// listener dropped, each node goes as soon as nothing else holds it.
void dismantle(Node* node)
{
    const std::vector<RefPtr<Node>> children = node->getChildren();
    for (const auto& child : children) dismantle(child.get());
    const std::vector<RefPtr<TouchListener>> listeners = node->getTouchListeners();
    for (const auto& l : listeners) node->removeTouchListener(l.get());
    node->removeAllChildren();
}

// Takes a scene off the stage for good: it stops hearing, ticking and drawing, is taken apart
// and released.
void leave(RefPtr<Scene>& scene)
{
    RefPtr<Scene> old = std::move(scene);
    scene.reset();
    if (!old) return;
    if (old->isRunning()) old->onExit();
    old->cleanup();
    dismantle(old.get());
}
} // namespace

struct Director::Impl {
    // The parts. Held by pointer so reset() can swap in fresh ones while the old ones'
    // contents are destroyed (their destruction calls back into the director).
    std::unique_ptr<Scheduler> scheduler = std::make_unique<Scheduler>();
    std::unique_ptr<ActionRunner> runner = std::make_unique<ActionRunner>();
    std::unique_ptr<EventDispatcher> dispatcher = std::make_unique<EventDispatcher>();
    std::unique_ptr<TextureCache> textures = std::make_unique<TextureCache>();

    // The services, and the do-nothing stand-ins for those not installed.
    Services services;
    Audio* audio = nullptr;
    RecordingAudio silentAudio;
    Settings memorySettings;
    std::unique_ptr<FileSystem> defaultFiles;
    RandomSource defaultRandom;
    HostTableJavaCall defaultJavaCall;

    RefPtr<View> view;

    // Scenes.
    RefPtr<Scene> running;
    RefPtr<Scene> outgoing; // while a transition runs
    RefPtr<Scene> pending;  // the latest switch asked for
    Transition pendingTransition;
    bool hasPending = false;
    Transition transition;
    double transitionElapsed = 0;
    bool inTransition = false;
    // The incoming scene's picture, for the transitions that lay it over the old one.
    ScenePicture incomingPicture;

    // The loop.
    double interval = kDefaultInterval;
    bool animating = true;
    uint64_t frame = 0;
    bool drawEveryFrame = false;
    bool drawRequested = false;
    std::vector<InputEvent> queued, delivering;
    std::vector<RefPtr<RenderTexture>> pendingSaves;
    std::vector<DrawContext*> drawContexts;

    // The bars beside a letterboxed frame take a colour of the scene: its edge where the bars
    // touch it, read once for each scene and each size of the surface.
    Color3B barColour{0, 0, 0};
    const Scene* barScene = nullptr;
    PixelBox barViewport;

    Renderer* renderer() const { return services.platform ? services.platform->renderer() : nullptr; }

    void destroyTransitionTarget() { incomingPicture.release(renderer()); }

    void finishTransition()
    {
        inTransition = false;
        transition = {};
        transitionElapsed = 0;
        destroyTransitionTarget();
        leave(outgoing);
        textures->keepWithinBudget();
        dispatcher->setEnabled(true);
    }

    void takePendingSwitch()
    {
        if (!hasPending || inTransition) return;
        RefPtr<Scene> next = std::move(pending);
        const Transition t = pendingTransition;
        pending.reset();
        hasPending = false;
        if (next == running) return;

        dispatcher->touchCancelAll();
        const bool animated = t.kind != TransitionKind::None && t.duration > 0 && running;
        if (!animated) {
            leave(running);
            textures->keepWithinBudget();
            running = std::move(next);
            running->onEnter();
            return;
        }
        outgoing = std::move(running);
        running = std::move(next);
        running->onEnter();
        // Pictures neither scene holds (a closed popup's, say) go before the two are drawn
        // together; the old scene's own are kept within the cache's budget when it leaves.
        textures->removeUnusedTextures();
        transition = t;
        transitionElapsed = 0;
        inTransition = true;
        dispatcher->setEnabled(false);
    }

    void deliver(Director& director, const InputEvent& e)
    {
        EventDispatcher& events = *dispatcher;
        // Checked per event: a handler that switches dispatch off drops the rest of the frame's input.
        if (!events.isEnabled()) return;
        Scene* scene = running.get();
        using T = InputEvent::Type;
        switch (e.type) {
        case T::TouchDown: events.touchDown(scene, e.id, e.location, director.convertToGL(e.location)); break;
        case T::TouchMove: events.touchMove(e.id, e.location, director.convertToGL(e.location)); break;
        case T::TouchUp: events.touchUp(e.id, e.location, director.convertToGL(e.location)); break;
        case T::KeyRelease: events.keyReleased(scene, e.keyCode); break;
        default: break; // background, foreground and quit are the host's business
        }
    }

    void drawFrame(Director& director);
    void drawBars(Renderer& r, const AffineTransform& toScreen, Size design, Size screen);
    void writePendingSaves();
};

Director& Director::getInstance()
{
    static Director director;
    return director;
}

Director::Director() : impl_(std::make_unique<Impl>()) { impl_->audio = &impl_->silentAudio; }

Director::~Director() { reset(); }

// ---- scenes ----------------------------------------------------------------------------------

void Director::runWithScene(RefPtr<Scene> scene) { replaceScene(std::move(scene)); }

void Director::replaceScene(RefPtr<Scene> scene, Transition transition)
{
    if (!scene) return;
    impl_->pending = std::move(scene);
    impl_->pendingTransition = transition;
    impl_->hasPending = true;
}

Scene* Director::getRunningScene() const { return impl_->running.get(); }
Scene* Director::getOutgoingScene() const { return impl_->outgoing.get(); }
bool Director::isInTransition() const { return impl_->inTransition; }


// ---- window and resolution -------------------------------------------------------------------

View* Director::getView() const { return impl_->view.get(); }
void Director::setView(RefPtr<View> view) { impl_->view = std::move(view); }

Size Director::getWinSize() const
{
    if (impl_->view) return impl_->view->getDesignResolutionSize();
    if (impl_->services.platform) return impl_->services.platform->frameSize();
    return {1024, 768};
}

Vec2 Director::convertToGL(Vec2 viewPoint) const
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

void Director::step()
{
    Impl& d = *impl_;
    if (!d.animating) {
        d.queued.clear();
        return;
    }
    ++d.frame;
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
    for (const InputEvent& e : d.delivering) d.deliver(*this, e);
    d.delivering.clear();

    // (2) A switch asked for.
    d.takePendingSwitch();

    // (3) Actions, then timers.
    const float dt = static_cast<float>(d.interval);
    d.runner->tick(dt, d.frame);
    d.scheduler->tick(dt, d.frame);
    if (d.inTransition) d.transitionElapsed += d.interval;

    // (4) Draw.
    const bool wanted = d.drawEveryFrame || d.drawRequested || !d.pendingSaves.empty();
    d.drawRequested = false;
    if (wanted && d.renderer()) d.drawFrame(*this);
    else if (!d.pendingSaves.empty() && !d.renderer()) {
        for (auto& rt : d.pendingSaves) logWarning("cannot save picture %s: nothing draws", rt->getPendingSaveName().c_str());
        d.pendingSaves.clear();
    }

    if (d.inTransition && d.transitionElapsed + kEpsilon >= d.transition.duration) d.finishTransition();
}

bool Director::useIdleTime(const std::function<bool()>& timeLeft)
{
    Impl& d = *impl_;
    Renderer* r = d.renderer();
    // Only runs that draw every frame have frames to keep smooth.
    if (!r || !d.animating || !d.drawEveryFrame) return false;
    return r->workAhead(timeLeft);
}

// ---- the parts -------------------------------------------------------------------------------

Scheduler& Director::getScheduler() { return *impl_->scheduler; }
EventDispatcher& Director::getEventDispatcher() { return *impl_->dispatcher; }
ActionRunner& Director::getActionRunner() { return *impl_->runner; }
TextureCache& Director::getTextureCache() { return *impl_->textures; }
Audio& Director::getAudio() { return *impl_->audio; }
Settings& Director::getSettings() { return impl_->services.settings ? *impl_->services.settings : impl_->memorySettings; }

FileSystem& Director::getFileSystem()
{
    if (impl_->services.files) return *impl_->services.files;
    if (!impl_->defaultFiles) {
        impl_->defaultFiles = std::make_unique<FileSystem>(FileSystem::programFilesDir(FileSystem::kInstalledAssets),
                                                          FileSystem::defaultWritableDir());
    }
    return *impl_->defaultFiles;
}

RandomSource& Director::getRandom() { return impl_->services.random ? *impl_->services.random : impl_->defaultRandom; }
JavaCall& Director::getJavaCall() { return impl_->services.javaCall ? *impl_->services.javaCall : impl_->defaultJavaCall; }
Platform* Director::getPlatform() const { return impl_->services.platform; }

void Director::install(const Services& services)
{
    impl_->services = services;
    Audio* audio = services.audio;
    if (!audio && services.platform) audio = services.platform->audio();
    impl_->audio = audio ? audio : &impl_->silentAudio;
}

void Director::reset()
{
    Impl& d = *impl_;
    d.pendingSaves.clear();
    d.pending.reset();
    d.hasPending = false;
    d.destroyTransitionTarget();
    d.inTransition = false;
    d.transition = {};
    d.transitionElapsed = 0;
    leave(d.outgoing);
    leave(d.running);

    // Fresh parts first, then the old ones go: destroying what they hold may call back in.
    {
        auto oldRunner = std::move(d.runner);
        d.runner = std::make_unique<ActionRunner>();
        auto oldScheduler = std::move(d.scheduler);
        d.scheduler = std::make_unique<Scheduler>();
        auto oldDispatcher = std::move(d.dispatcher);
        d.dispatcher = std::make_unique<EventDispatcher>();
        oldRunner.reset();
        oldScheduler.reset();
        oldDispatcher.reset();
    }
    d.textures->removeAll();
    d.textures->setBudget(TextureCache::kDefaultBudget);

    d.drawContexts.clear();
    d.barColour = {0, 0, 0};
    d.barScene = nullptr;
    d.barViewport = {};
    d.queued.clear();
    d.delivering.clear();
    d.view.reset();
    d.services = {};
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

// ---- engine-internal -------------------------------------------------------------------------

void Director::addPendingSave(RenderTexture* rt)
{
    if (!rt) return;
    for (const auto& p : impl_->pendingSaves) {
        if (p.get() == rt) return;
    }
    impl_->pendingSaves.emplace_back(rt);
}

DrawContext* Director::currentDrawContext() const
{
    return impl_->drawContexts.empty() ? nullptr : impl_->drawContexts.back();
}

void Director::pushDrawContext(DrawContext* ctx) { impl_->drawContexts.push_back(ctx); }

void Director::popDrawContext()
{
    if (!impl_->drawContexts.empty()) impl_->drawContexts.pop_back();
}

void Director::Impl::writePendingSaves()
{
    // Kept alive by this list until written, even when nobody else holds them.
    std::vector<RefPtr<RenderTexture>> saves;
    saves.swap(pendingSaves);
    FileSystem* files = services.files ? services.files : defaultFiles.get();
    const std::string folder = files ? files->getWritablePath() : std::string();
    for (auto& rt : saves) {
        const std::string name = rt->getPendingSaveName();
        // What failed is said by the save itself, once.
        if (!name.empty()) rt->writePendingSave(folder);
    }
}

void Director::Impl::drawFrame(Director& director)
{
    Renderer* r = renderer();
    if (!r) return;
    if (!pendingSaves.empty()) writePendingSaves();

    r->setTarget(0);
    const Size screen = r->targetSize();
    const Size design = director.getWinSize();
    const AffineTransform toScreen = frame::worldToScreen(view.get(), design, screen);
    r->setClip(Rect());
    r->clear(0, 0, 0, 255);

    // The frame a transition ends in shows it at its end, as finishTransition() judges it.
    const bool ending = !inTransition || transitionElapsed + kEpsilon >= transition.duration;
    const float t = !ending && transition.duration > 0
                        ? static_cast<float>(std::clamp(transitionElapsed / transition.duration, 0.0, 1.0))
                        : 1.0f;
    const auto toAlpha = [](double x) { return static_cast<uint8_t>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };

    auto visitInto = [&](DrawContext& ctx, Scene* scene) {
        if (!scene) return;
        drawContexts.push_back(&ctx);
        scene->visit();
        ctx.flush();
        drawContexts.pop_back();
    };

    if (!inTransition || !outgoing) {
        DrawContext ctx(r, toScreen);
        visitInto(ctx, running.get());
    } else {
        switch (transition.kind) {
        case TransitionKind::Fade: {
            DrawContext ctx(r, toScreen);
            if (t < 0.5f) {
                visitInto(ctx, outgoing.get());
                frame::drawBlack(ctx, design, toAlpha(t / 0.5));
            } else {
                visitInto(ctx, running.get());
                frame::drawBlack(ctx, design, toAlpha(1.0 - (t - 0.5) / 0.5));
            }
            ctx.flush();
            break;
        }
        case TransitionKind::CrossFade:
        case TransitionKind::RadialWipe: {
            // The new scene's picture over the old scene. The picture is painted a band of rows
            // a frame over the transition's first frames, the old scene alone on the screen
            // until the frame after, so that no frame draws both scenes whole, nor one whole
            // and the picture; after that it is drawn again only where the new scene changed.
            const int frameOfIt = static_cast<int>(std::lround(transitionElapsed / interval)); // 1 in the switch's
            const int rows = static_cast<int>(screen.height) * std::min(frameOfIt, kPictureBands) / kPictureBands;
            incomingPicture.paint(*r, screen, toScreen, [&](DrawContext& off) { visitInto(off, running.get()); }, rows);
            DrawContext ctx(r, toScreen);
            visitInto(ctx, outgoing.get());
            if (incomingPicture.whole() && frameOfIt > kPictureBands) {
                if (transition.kind == TransitionKind::CrossFade) {
                    frame::drawPicture(ctx, incomingPicture.texture(), design, screen, toAlpha(t));
                } else {
                    frame::drawPictureWedge(ctx, incomingPicture.texture(), design, screen, t);
                }
            }
            ctx.flush();
            break;
        }
        case TransitionKind::None: {
            DrawContext ctx(r, toScreen);
            visitInto(ctx, running.get());
            break;
        }
        }
    }
    drawBars(*r, toScreen, design, screen);
    r->present();
}

namespace {
// The average colour of a strip of the screen target's pixels; false when it cannot be read.
bool averageColour(Renderer& r, const PixelBox& strip, Color3B& out)
{
    std::vector<uint8_t> rgba;
    if (strip.empty() || !r.readPixels(strip.x, strip.y, strip.width, strip.height, rgba) || rgba.empty()) return false;
    uint64_t sum[3] = {0, 0, 0};
    const size_t pixels = rgba.size() / 4;
    for (size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c) sum[c] += rgba[i * 4 + c];
    }
    out = {uint8_t(sum[0] / pixels), uint8_t(sum[1] / pixels), uint8_t(sum[2] / pixels)};
    return true;
}
} // namespace

void Director::Impl::drawBars(Renderer& r, const AffineTransform& toScreen, Size design, Size screen)
{
    // The design area's corners on the target, to whole pixels.
    const Vec2 topLeft = toScreen.apply({0, design.height}), bottomRight = toScreen.apply({design.width, 0});
    const int w = int(std::lround(screen.width)), h = int(std::lround(screen.height));
    const int x0 = std::clamp(int(std::lround(topLeft.x)), 0, w), x1 = std::clamp(int(std::lround(bottomRight.x)), x0, w);
    const int y0 = std::clamp(int(std::lround(topLeft.y)), 0, h), y1 = std::clamp(int(std::lround(bottomRight.y)), y0, h);
    if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) return; // the picture fills the surface
    const PixelBox viewport{x0, y0, x1 - x0, y1 - y0};

    if (!inTransition && running && (running.get() != barScene || viewport != barViewport)) {
        barScene = running.get();
        barViewport = viewport;
        // Bars beside the picture take its left and right edges' colour; bars above and below,
        // its top and bottom rows'.
        const bool side = x0 > 0 || x1 < w;
        const PixelBox first = side ? PixelBox{x0, y0, 1, y1 - y0} : PixelBox{x0, y0, x1 - x0, 1};
        const PixelBox second = side ? PixelBox{x1 - 1, y0, 1, y1 - y0} : PixelBox{x0, y1 - 1, x1 - x0, 1};
        Color3B a, b;
        if (averageColour(r, first, a) && averageColour(r, second, b)) {
            barColour = {uint8_t((a.r + b.r) / 2), uint8_t((a.g + b.g) / 2), uint8_t((a.b + b.b) / 2)};
        }
    }
    r.setClip(Rect());
    const PixelBox bars[4] = {{0, 0, x0, h}, {x1, 0, w - x1, h}, {x0, 0, x1 - x0, y0}, {x0, y1, x1 - x0, h - y1}};
    for (const PixelBox& bar : bars) {
        if (!bar.empty()) frame::fill(r, bar, barColour);
    }
}

} // namespace eng
