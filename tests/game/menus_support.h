#pragma once
// What the menu screens' tests share: a headless engine with every host method answering,
// and ways to look at the running screen the way a player or the host would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Globals.h"
#include "engine/core/Math.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/services/JavaCall.h"
#include "engine/services/RecordingAudio.h"
#include "engine/testing/Headless.h"
#include "tests/game/GameTestSupport.h"

namespace menus_test {

// Frames of 1/60 s in `seconds`, rounded.
inline int frames(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }

class MenusTest : public ::testing::Test {
public:
    explicit MenusTest(eng::testing::Headless::Options options = {}) : h(std::move(options))
    {
        resetGameGlobals();
        gametest::installHost(h.host());
    }
    ~MenusTest() override { resetGameGlobals(); }

    eng::Director& director() { return eng::Director::getInstance(); }

    // The screen of type T in the running scene, or null.
    template <class T>
    T* running()
    {
        return gametest::runningScreen<T>();
    }

    // Runs `scene` and lets its first frame pass.
    template <class T>
    T* show(eng::RefPtr<eng::Scene> scene)
    {
        h.run(std::move(scene));
        h.step();
        return running<T>();
    }

    // How long the transition that has just begun lasts, in frames (steps until it ends).
    int transitionFrames(int limit = 600)
    {
        int n = 0;
        while (director().isInTransition() && n < limit) {
            h.step();
            ++n;
        }
        return n;
    }

    // Steps until a pending switch has begun its transition (at most a few frames).
    bool transitionStarts(int limit = 3)
    {
        for (int i = 0; i < limit; ++i) {
            if (director().isInTransition()) return true;
            h.step();
        }
        return director().isInTransition();
    }

    // Taps at a point of the world (design units).
    void tapAt(eng::Vec2 world)
    {
        const eng::Vec2 view = h.worldToView(world);
        h.tap(view.x, view.y);
    }

    // How often `file` was played while the effects volume was above zero: what a player heard.
    int heard(const std::string& file)
    {
        float volume = 1.0f;
        int count = 0;
        for (const auto& call : h.audio().calls()) {
            if (call.name == "setEffectsVolume") volume = call.volume;
            if (call.name == "playEffect" && call.file == file && volume > 0.0f) ++count;
        }
        return count;
    }

    static std::string pictureOf(const eng::Node* node)
    {
        auto* sprite = dynamic_cast<const eng::Sprite*>(node);
        return sprite ? sprite->getFileName() : std::string();
    }

    eng::testing::Headless h;
};

} // namespace menus_test
