#pragma once
// The headless driver drives the engine frame by frame at 1/60 s, for tests.
//
//     eng::testing::Headless h;               // 1024 x 768, null renderer, recording audio
//     h.run(Main_screen::createScene());
//     h.step(60);
//     h.tap(500, 468);                        // view pixels, origin top left
//     EXPECT_TRUE(h.logged("Video_ad"));
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Application;
class HostTableJavaCall;
class Node;
class Platform;
class RecordingAudio;
class Scene;
class Settings;
namespace testing {

class Headless {
public:
    struct Options {
        Size frame{1024, 768};
        // Where assets are read from; default: the run folder next to the test executable.
        std::string assetDir;
        // Settings and saved pictures; default: a new empty temporary folder, removed after.
        std::string writableDir;
        uint64_t seed = 1;
        // A real backend (the SDL headless platform) instead of the null renderer; the
        // Headless does not own it.
        Platform* platform = nullptr;
    };
    Headless();
    explicit Headless(Options options);
    ~Headless(); // resets the director: every scene and node is released

    // Launches an application (calls its launch-finished operation).
    bool launch(Application& app);
    void run(RefPtr<Scene> scene);
    // Frames of 1/60 s, each with the director's work between frames after it.
    void step(int frames = 1);
    void stepSeconds(float seconds); // rounds to whole frames
    uint64_t frame() const;

    // Input, delivered at the start of the next frame (view pixels, origin top left).
    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    // The mouse moved with no button held.
    void pointerMove(float x, float y);
    // Down, one frame, up, one frame.
    void tap(float x, float y);
    // Down at `from`, `steps` moves one frame apart to `to`, up at `to`. `held` runs while the
    // finger rests at `to`, before it lifts.
    void drag(Vec2 from, Vec2 to, int steps = 10, const std::function<void()>& held = {});
    void key(int keyCode);   // a key release
    void background(); // the application's background handler, as the platform would call it
    void foreground();
    // World point (design units) to view pixels, for aiming at nodes.
    Vec2 worldToView(Vec2 world) const;
    // Taps the centre of a node, wherever it is on screen.
    void tapNode(Node* node);

    // Captured log lines, in order.
    const std::vector<std::string>& logLines() const;
    bool logged(const std::string& substring) const;
    int countLogged(const std::string& substring) const;
    void clearLog();

    RecordingAudio& audio();
    HostTableJavaCall& host();
    Settings& settings();
    const std::string& writableDir() const;
    Application* application() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace testing
} // namespace eng
