#pragma once
// The director runs the scenes and owns the frame: input, scene switch, tick, draw. It owns the
// parts the nodes reach through their context (the action runner, the timers, the picture cache)
// and gives them the services installed; the screens reach the same through getInstance().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Transition.h"

namespace eng {

class Action;
class ActionRunner;
class Audio;
class DrawContext;
class EventDispatcher;
class FileSystem;
class JavaCall;
class Node;
class Platform;
class RandomSource;
class RenderTexture;
class Scene;
class Scheduler;
class Settings;
class TextureCache;
class View;
struct InputEvent;

class Director {
public:
    static Director& getInstance();

    // ---- scenes ----------------------------------------------------------------------------
    // The first scene; takes effect at the next frame.
    void runWithScene(RefPtr<Scene> scene);
    // Takes effect at the next frame. With a transition both scenes keep running for its
    // length with dispatch switched off; at its end the old scene leaves the stage and
    // dispatch is switched on, and between that frame and the next the old scene is taken
    // apart and released. A switch asked for during a transition is honoured when it
    // ends; of several switches asked for before they can take effect, the latest wins.
    // As a transition starts, the texture cache lets go of every picture neither scene holds;
    // once the old scene is gone, it keeps those nothing holds only within its budget, the
    // most recently used, so that a screen just left comes back at once while memory follows
    // the screens on stage rather than every screen seen.
    void replaceScene(RefPtr<Scene> scene, Transition transition = {});
    Scene* getRunningScene() const;
    // The scene being replaced while a transition runs, else null.
    Scene* getOutgoingScene() const;
    bool isInTransition() const;

    // ---- window and resolution -------------------------------------------------------------
    View* getView() const;
    void setView(RefPtr<View> view);
    // The design resolution once set, before that the frame size.
    Size getWinSize() const;
    // View pixels (origin top left) to world (design units, origin bottom left).
    Vec2 viewToWorld(Vec2 viewPoint) const;

    // ---- the frame loop --------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const;
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;
    void setDisplayStats(bool) {}
    // One frame: deliver queued input (dropped while dispatch is off), take a pending scene
    // switch, tick actions then timers by the frame interval, then draw (when a platform with
    // a renderer is installed and drawing is wanted). Nothing happens while the loop is stopped
    // except that queued input is dropped.
    void step();
    // A frame shown in real time: `steps` steps (see step()), the input delivered with the
    // first, the frame drawn once, after the last. With no step, nothing changes and nothing is
    // drawn; the input waits for the next step.
    void runSteps(int steps);
    // Frames stepped so far.
    uint64_t getFrameCount() const;
    // Headless runs draw only frames that something needs; a windowed run draws every frame.
    void setDrawEveryFrame(bool every);
    void requestDraw(); // the next frame is drawn
    // Input from the platform or a test, delivered at the start of the next frame.
    void queueEvent(const InputEvent& event);
    // Work for the frames to come, done between two frames while `timeLeft()` says there is
    // time (a window calls it after each frame until the next is due): the scene a transition
    // has just left taken apart (else the next step() does it first), and, only in runs that
    // draw every frame, pictures decoded ahead made ready to draw (Renderer::workAhead), so
    // that the frame that first draws them has nothing left to wait for. Returns whether work
    // may be left.
    bool useIdleTime(const std::function<bool()>& timeLeft);

    // ---- the parts ---------------------------------------------------------------------------
    Scheduler& getScheduler();
    EventDispatcher& getEventDispatcher();
    ActionRunner& getActionRunner();
    TextureCache& getTextureCache();
    Audio& getAudio();
    Settings& getSettings();
    FileSystem& getFileSystem();
    RandomSource& getRandom();
    JavaCall& getJavaCall();
    Platform* getPlatform() const;

    // Installs the services and platform. The director does not own them; the caller keeps
    // them alive until reset(). Null members are replaced by do-nothing defaults.
    struct Services {
        Platform* platform = nullptr;
        Audio* audio = nullptr;
        Settings* settings = nullptr;
        FileSystem* files = nullptr;
        RandomSource* random = nullptr;
        JavaCall* javaCall = nullptr;
        // Told the full path of every picture a render texture has saved (the photo).
        std::function<void(const std::string&)> pictureSaved = nullptr;
    };
    void install(const Services& services);
    // Releases every scene, timer, action and cached texture and forgets the services;
    // afterwards the director is as at process start.
    void reset();

private:
    Director();
    ~Director();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng
