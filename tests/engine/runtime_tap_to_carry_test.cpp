// Tap-to-carry and touches as a switch in the dispatch: a tap that leaves something carried is
// released by the next touch-down instead, wherever it is; a drag, a tap that carries nothing
// and the game's own touches are released as ever; with a switch key every touch becomes it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Touch.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;
using Heard = std::vector<std::string>;

// A whole-screen layer that claims every touch and says whether a tap left it carrying.
class Carrier : public Layer {
public:
    Heard heard;
    bool carries = true;
    bool onTouchBegan(Touch* t) override
    {
        heard.push_back("began " + at(t));
        return true;
    }
    void onTouchMoved(Touch* t) override { heard.push_back("moved " + at(t)); }
    void onTouchEnded(Touch* t) override { heard.push_back("ended " + at(t)); }
    void onKeyReleased(int code) override { heard.push_back("key " + std::to_string(code)); }
    bool keepsTouchOnTap() const override { return carries; }

private:
    static std::string at(Touch* t)
    {
        return std::to_string(int(t->getLocationInView().x)) + "," + std::to_string(int(t->getLocationInView().y));
    }
};

void queue(InputEvent::Type type, float x, float y, int finger = 0)
{
    InputEvent e;
    e.type = type;
    e.id = finger;
    e.location = {x, y};
    Director::getInstance().queueEvent(e);
}

// The carrier alone on a running scene.
struct OneLayer {
    OneLayer()
    {
        layer->init();
        layer->setTouchEnabled(true);
        layer->setKeyboardEnabled(true);
        scene->addChild(layer);
        h.run(scene);
        h.step();
    }
    ~OneLayer()
    {
        EventDispatcher& events = Director::getInstance().getEventDispatcher();
        events.setTapToCarry(false);
        events.setTouchSwitchKey(0);
    }
    eng::testing::Headless h;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Carrier> layer = makeRef<Carrier>();
};

struct Gesture {
    const char* name;
    bool carries;     // what the layer answers after the touch-down
    bool tapToCarry;  // the dispatcher's switch
    int finger;
    Heard expected;
};

class TapToCarry : public ::testing::TestWithParam<Gesture> {};

// A tap at (100, 100), the mouse moved to (300, 300) with no button, a tap at (500, 500).
TEST_P(TapToCarry, TheNextTouchDownLetsGoOfATapThatCarries)
{
    const Gesture& g = GetParam();
    OneLayer one;
    auto& [h, scene, layer] = one;
    layer->carries = g.carries;
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    events.setTapToCarry(g.tapToCarry);

    using T = InputEvent::Type;
    for (auto [type, x, y] : {std::tuple{T::TouchDown, 100, 100}, {T::TouchUp, 110, 100}, {T::PointerMove, 300, 300},
                              {T::TouchDown, 500, 500}, {T::TouchMove, 520, 500}, {T::TouchUp, 520, 500}}) {
        queue(type, float(x), float(y), g.finger);
        h.step();
    }
    EXPECT_EQ(layer->heard, g.expected);
    EXPECT_FALSE(events.isCarryingOnTap());
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, TapToCarry,
    ::testing::Values(
        Gesture{"carried_to_the_next_tap", true, true, 0,
                {"began 100,100", "moved 300,300", "moved 500,500", "ended 500,500"}},
        Gesture{"a_tap_that_carries_nothing", false, true, 0,
                {"began 100,100", "ended 110,100", "began 500,500", "moved 520,500", "ended 520,500"}},
        Gesture{"switched_off", true, false, 0,
                {"began 100,100", "ended 110,100", "began 500,500", "moved 520,500", "ended 520,500"}},
        Gesture{"the_games_own_touches", true, true, kNavigationFinger,
                {"began 100,100", "ended 110,100", "began 500,500", "moved 520,500", "ended 520,500"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TapToCarryDrag, ADragIsReleasedAsEver)
{
    OneLayer one;
    Director::getInstance().getEventDispatcher().setTapToCarry(true);
    one.h.drag({100, 100}, {200, 100}, 1);
    EXPECT_EQ(one.layer->heard, (Heard{"began 100,100", "moved 200,100", "ended 200,100"}));
}

TEST(TouchSwitch, EveryTouchIsTheSwitchButTheGamesOwn)
{
    OneLayer one;
    Director::getInstance().getEventDispatcher().setTouchSwitchKey(KeyCode::Choose);
    one.h.drag({100, 100}, {200, 100}, 1);
    queue(InputEvent::Type::TouchDown, 50, 50, kNavigationFinger);
    queue(InputEvent::Type::TouchUp, 50, 50, kNavigationFinger);
    one.h.step();
    EXPECT_EQ(one.layer->heard, (Heard{"key " + std::to_string(KeyCode::Choose), "began 50,50", "ended 50,50"}));
}

} // namespace
