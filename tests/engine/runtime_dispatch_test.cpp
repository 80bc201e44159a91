// Touch and key dispatch: who is asked first, who claims, who swallows, what the global switch,
// a lost release and a squeezed-away layer do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Touch.h"
#include "engine/testing/Headless.h"

namespace {

using namespace eng;

// What each listener heard, as "name:began", "name:moved", "name:ended".
using Heard = std::vector<std::string>;

// What a listener does with a touch it hears. The default, {}, hears it without claiming it.
struct Answer {
    bool claim = false;
    bool swallow = false;
};

// A 100 x 100 node at the world origin, with a listener that claims (or not) touches inside it.
RefPtr<Node> listening(const std::string& name, Heard& heard, Answer answer)
{
    auto node = Node::create();
    node->setContentSize({100, 100});
    auto l = TouchListener::create();
    l->swallowTouches = answer.swallow;
    // Raw, because the node holds the listener: a counted pointer in the closure would keep the
    // node alive through its own listener. heard is taken by reference and must outlive the node.
    Node* raw = node.get();
    l->onTouchBegan = [&heard, name, answer, raw](Touch* t) {
        const Vec2 p = raw->convertToNodeSpace(t->getLocation());
        if (!Rect(0, 0, 100, 100).containsPoint(p)) return false;
        heard.push_back(name + ":began");
        return answer.claim;
    };
    l->onTouchMoved = [&heard, name](Touch*) { heard.push_back(name + ":moved"); };
    l->onTouchEnded = [&heard, name](Touch*) { heard.push_back(name + ":ended"); };
    node->addTouchListener(l);
    return node;
}

// A screen layer that claims every touch inside its own 100 x 100 corner and hears keys.
class ProbeLayer : public Layer {
public:
    // heard_ starts as null and is set here, so layers are built through make before they take
    // events.
    static RefPtr<ProbeLayer> make(const std::string& name, Heard& heard)
    {
        auto l = makeRef<ProbeLayer>();
        l->init();
        l->name_ = name;
        l->heard_ = &heard;
        return l;
    }
    bool onTouchBegan(Touch* t) override
    {
        const Vec2 p = convertToNodeSpace(t->getLocation());
        if (!Rect(0, 0, 100, 100).containsPoint(p)) return false;
        heard_->push_back(name_ + ":began");
        return true;
    }
    void onKeyReleased(int code) override { heard_->push_back(name_ + ":key" + std::to_string(code)); }

private:
    std::string name_;
    Heard* heard_ = nullptr;
};

// h is declared before scene, so the engine is up when Scene::create runs in the initialiser. The
// scene is already running when a test body adds its nodes.
class Dispatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.run(scene);
        h.step();
    }
    // View pixels of a world point on the 1024 x 768 frame (no design resolution).
    void tapWorld(float x, float y) { h.tap(x, 768 - y); }

    eng::testing::Headless h;
    RefPtr<Scene> scene = Scene::create();
    Heard heard;
};

TEST_F(Dispatch, TouchesAreOfferedInTheReverseOfDrawingOrder)
{
    // Nobody claims, so each listener under the touch is asked. Drawing goes sibling, below,
    // parent, first, second, high: lower z first, negative z before the parent, equal z in order
    // of adding. The expected list is that order backwards.
    auto parent = listening("parent", heard, {});
    scene->addChild(parent);
    parent->addChild(listening("high", heard, {}), 5); // added first, but highest z
    parent->addChild(listening("first", heard, {}), 0);
    parent->addChild(listening("second", heard, {}), 0);
    parent->addChild(listening("below", heard, {}), -1); // drawn before its parent
    scene->addChild(listening("sibling", heard, {}), -3); // drawn before everything

    tapWorld(50, 50);
    EXPECT_EQ(heard, (Heard{"high:began", "second:began", "first:began", "parent:began", "below:began",
                            "sibling:began"}));
}

struct ClaimCase {
    const char* name;
    Answer top, middle, bottom;
    Heard expected; // for down, one move, up
};

void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class Claiming : public Dispatch, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(Claiming, ClaimersGetTheMovesAndTheRelease)
{
    const ClaimCase& c = GetParam();
    scene->addChild(listening("bottom", heard, c.bottom));
    scene->addChild(listening("middle", heard, c.middle));
    scene->addChild(listening("top", heard, c.top));
    // Points are in view pixels, so this drags from world (50, 50) to (60, 60), inside the square.
    // Adding bottom first makes top the last drawn and the first asked.
    h.drag({50, 718}, {60, 708}, 1);
    EXPECT_EQ(heard, c.expected);
}

// Swallowing stops the listeners below from being asked, while claiming without it lets the
// question go on. Moves and the release go to each claimer in the order they claimed; a listener
// that refused hears nothing after began.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, Claiming,
    ::testing::Values(
        ClaimCase{"nobody_claims", {}, {}, {}, {"top:began", "middle:began", "bottom:began"}},
        ClaimCase{"top_swallows",
                  {true, true}, {true, false}, {true, false},
                  {"top:began", "top:moved", "top:ended"}},
        ClaimCase{"claiming_without_swallowing_lets_the_next_be_asked",
                  {true, false}, {false, false}, {true, false},
                  {"top:began", "middle:began", "bottom:began", "top:moved", "bottom:moved", "top:ended",
                   "bottom:ended"}},
        ClaimCase{"a_lower_swallower_stops_the_rest",
                  {true, false}, {true, true}, {true, false},
                  {"top:began", "middle:began", "top:moved", "middle:moved", "top:ended", "middle:ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dispatch, ADisabledListenerIsPassedOver)
{
    scene->addChild(listening("bottom", heard, {true, true}));
    auto top = listening("top", heard, {true, true});
    scene->addChild(top);
    // top would swallow the touch, so bottom hears it only if the disabled listener is skipped.
    top->getTouchListeners().front()->enabled = false;
    tapWorld(50, 50);
    EXPECT_EQ(heard, (Heard{"bottom:began", "bottom:ended"}));
}

TEST_F(Dispatch, WhileTheGlobalSwitchIsOffEventsAreDroppedNotKept)
{
    scene->addChild(listening("node", heard, {true, true}));
    auto layer = ProbeLayer::make("layer", heard);
    layer->setKeypadEnabled(true);
    scene->addChild(layer, -1);

    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    // The press and the key arrive while dispatch is off. Since the press was dropped, the later
    // release has no claimer and gives no "ended".
    events.setEnabled(false);
    h.touchDown(50, 718);
    h.key(KeyCode::Back);
    h.step(3);
    events.setEnabled(true);
    h.step(3);
    h.touchUp(50, 718);
    h.step();
    // heard.front() is evaluated only when the check fails, and heard is then not empty.
    EXPECT_TRUE(heard.empty()) << heard.front();

    h.key(KeyCode::Back);
    h.step();
    EXPECT_EQ(heard, (Heard{"layer:key6"}));
}

// A touch whose release was lost (the window lost the focus) ends as a cancel, even while input
// is off, and the next press is a touch of its own.
TEST_F(Dispatch, ALostReleaseEndsTheTouchAsACancelEvenWhileInputIsOff)
{
    auto node = listening("node", heard, {true, true});
    node->getTouchListeners().front()->onTouchCancelled = [&](Touch*) { heard.push_back("node:cancelled"); };
    scene->addChild(node);
    EventDispatcher& events = Director::getInstance().getEventDispatcher();
    h.touchDown(50, 718);
    h.step();
    events.setEnabled(false);
    InputEvent cancel;
    cancel.type = InputEvent::Type::TouchCancel;
    Director::getInstance().queueEvent(cancel);
    h.step();
    events.setEnabled(true);
    h.touchUp(50, 718); // no touch is held: nobody hears it
    h.step();
    h.touchDown(50, 718);
    h.touchUp(50, 718);
    h.step();
    EXPECT_EQ(heard, (Heard{"node:began", "node:cancelled", "node:began", "node:ended"}));
}

TEST_F(Dispatch, AHandlerSwitchingDispatchOffDropsTheRestOfTheFramesInput)
{
    auto node = listening("node", heard, {true, true});
    scene->addChild(node);
    // Replaces the listener's handler, so the switch goes off in the middle of working through one
    // frame's input. A second "node:began" would mean that the third event still got through.
    node->getTouchListeners().front()->onTouchEnded = [&](Touch*) {
        heard.push_back("node:ended");
        Director::getInstance().getEventDispatcher().setEnabled(false);
    };
    h.touchDown(50, 718);
    h.touchUp(50, 718);
    h.touchDown(50, 718); // same frame, after the switch went off
    h.step();
    EXPECT_EQ(heard, (Heard{"node:began", "node:ended"}));
}

TEST_F(Dispatch, NothingInsideALayerSqueezedToScaleZeroIsHit)
{
    // A popup container waiting at scale 0 over the whole screen, with a layer that claims
    // touches in its corner and a listener that would claim anything.
    auto popup = Layer::create();
    popup->setScale(0);
    scene->addChild(listening("screen", heard, {true, true}));
    scene->addChild(popup, 5000);
    auto inner = ProbeLayer::make("popup_layer", heard);
    inner->setTouchEnabled(true);
    popup->addChild(inner);
    auto greedy = Node::create();
    auto l = TouchListener::create();
    l->swallowTouches = true;
    // Accepts a touch at any point, so nothing but the popup's zero scale can keep it out.
    l->onTouchBegan = [&](Touch*) {
        heard.push_back("greedy:began");
        return true;
    };
    greedy->addTouchListener(l);
    popup->addChild(greedy);

    tapWorld(50, 50);
    // The centre of the view lies outside the square of "screen", so this tap adds nothing unless
    // greedy is hit.
    tapWorld(512, 384);
    EXPECT_EQ(heard, (Heard{"screen:began", "screen:ended"}));

    popup->setScale(1); // opened: now it is on top
    tapWorld(50, 50);
    // Entries 0 and 1 date from the closed popup. greedy was added after popup_layer at the same
    // z, so it is asked first.
    EXPECT_EQ(heard.at(2), "greedy:began");
}

TEST_F(Dispatch, KeyReleasesReachEveryLayerThatListensTopFirst)
{
    auto bottom = ProbeLayer::make("bottom", heard);
    bottom->setKeypadEnabled(true);
    // Neither key switch is set on deaf, and away is never added to the scene, so both must stay
    // silent.
    auto deaf = ProbeLayer::make("deaf", heard);
    auto top = ProbeLayer::make("top", heard);
    // Either switch, keypad or keyboard, is enough to hear the key, and hearing it does not keep
    // it from the layer below.
    top->setKeyboardEnabled(true);
    scene->addChild(bottom);
    scene->addChild(deaf);
    scene->addChild(top);
    auto away = ProbeLayer::make("not_running", heard);
    away->setKeypadEnabled(true);

    h.key(KeyCode::Back);
    h.step();
    EXPECT_EQ(heard, (Heard{"top:key6", "bottom:key6"}));
}

} // namespace
