#pragma once
// Playing an activity without dragging: the same steps played four ways (dragged, tapped with
// tap-to-carry, with keys, with one switch while the highlight scans), each recording what a
// player and the host observe, so that the ways can be held against the drag.
//
//     auto steps = washingSteps(run.view);
//     const Observed dragged = play(run, steps, Way::Drag);
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/ActivityLayer.h"
#include "Classes/Globals.h"
#include "Classes/PlayAids.h"
#include "GameTestSupport.h"
#include "engine/scene/Layer.h"
#include "engine/services/JavaCall.h"
#include "engine/services/RecordingAudio.h"
#include "engine/testing/Headless.h"

namespace nodrag_test {

enum class Way { Drag, EasyHands, Keys, Switch };
inline const char* nameOf(Way w)
{
    switch (w) {
    case Way::Drag: return "drag";
    case Way::EasyHands: return "easy hands";
    case Way::Keys: return "keys";
    case Way::Switch: return "one switch";
    }
    return "?";
}

// The aids a way plays with, set for one screen's life.
class AidsFor {
public:
    explicit AidsFor(Way w)
    {
        play_aids = PlayAids{};
        play_aids.easyHands = w == Way::EasyHands;
        play_aids.scan = w == Way::Switch;
    }
    ~AidsFor() { play_aids = PlayAids{}; }
    AidsFor(const AidsFor&) = delete;
    AidsFor& operator=(const AidsFor&) = delete;
};

// One step of an activity: the thing used (found when the step is played), where it is let go
// when it is carried (null: it is tapped), and how long the child then watches.
struct Step {
    std::function<eng::Node*()> thing;
    std::function<eng::Node*()> target;
    float wait = 0.1f;
};

// What a play leaves for a player and the host to observe.
struct Observed {
    std::vector<std::string> log;   // the game's lines, a release's point left out
    std::vector<std::string> sounds; // every sound call, a praise voice named as such
    std::vector<std::string> host;  // every host call but the squeeze question
    int level = 0;                  // Level_no at the end
};

inline bool isPraise(const std::string& file)
{
    for (const char* v : gametest::praiseVoices)
        if (file == v)
            return true;
    return false;
}

inline Observed observe(eng::testing::Headless& h)
{
    Observed o;
    // Where a release lies differs between the ways (a key lets go on the middle of its
    // target); what it did does not.
    for (std::string line : h.logLines()) {
        // The screen fitting's lines come every frame until the host answers.
        if (line.rfind("Get Scale Height", 0) == 0 || line.rfind("continues call=", 0) == 0)
            continue;
        if (const size_t at = line.find("(Vec2("); at != std::string::npos)
            line = line.substr(0, at) + "(Vec2(x, y));";
        o.log.push_back(line);
    }
    for (const eng::AudioCall& c : h.audio().calls())
        o.sounds.push_back(c.name + " " + (isPraise(c.file) ? std::string("a praise") : c.file));
    for (const auto& c : h.host().calls())
        if (c.method != "getScaleLevel")
            o.host.push_back(c.method);
    o.level = Level_no;
    return o;
}

// The usable spot of `node` as the highlight knows it, in view pixels; the node's centre when
// the highlight does not list it.
inline eng::Vec2 spotInView(eng::testing::Headless& h, ActivityLayer* view, eng::Node* node)
{
    for (const Usable& u : view->usableNow())
        if (u.node == node)
            return h.worldToView(view->convertToWorldSpace(u.at));
    return gametest::viewCentre(h, node);
}

// Keys: the ring is on `node` as soon as it shows (it starts where the hand pointer points),
// then goes once round everything usable and back.
inline void highlightWithKeys(eng::testing::Headless& h, ActivityLayer* view, eng::Node* node, int& round)
{
    if (!view->highlight.shown()) {
        h.key(eng::KeyCode::Tab); // the first key shows the ring where it is
        h.step();
    }
    EXPECT_EQ(view->highlight.current(), node) << "the ring starts on what the hand pointer shows";
    const size_t n = view->usableNow().size();
    const int forward = (round++ % 2) ? eng::KeyCode::Right : eng::KeyCode::Down;
    const int backward = (round % 2) ? eng::KeyCode::Left : eng::KeyCode::Up;
    for (size_t i = 0; i < n; ++i) {
        h.key(i % 2 ? forward : eng::KeyCode::Tab);
        h.step();
    }
    h.key(forward);
    h.step();
    h.key(backward);
    h.step();
    EXPECT_EQ(view->highlight.current(), node) << "round the " << n << " usable things and back";
}

// One switch: waits for the scanning ring to reach `node`.
inline void waitForTheRing(eng::testing::Headless& h, ActivityLayer* view, eng::Node* node)
{
    for (int frame = 0; frame < 60 * 60 && view->highlight.current() != node; ++frame)
        h.step();
    ASSERT_EQ(view->highlight.current(), node) << "the scan never reached it";
}

// The switch: Space or Enter, or a mouse button anywhere (every other time).
inline void pressTheSwitch(eng::testing::Headless& h, int& presses)
{
    if (presses++ % 2)
        h.tap(900, 80);
    else {
        h.key(eng::KeyCode::Choose);
        h.step();
    }
}

// Plays `steps` on the running activity `view` the way `w`, and returns what was observed.
inline Observed play(eng::testing::Headless& h, ActivityLayer* view, const std::vector<Step>& steps, Way w)
{
    int round = 0, presses = 0, number = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        eng::Node* thing = s.thing();
        eng::Node* target = s.target ? s.target() : nullptr;
        EXPECT_NE(thing, nullptr);
        if (!thing)
            break;
        const eng::Vec2 from = spotInView(h, view, thing);
        switch (w) {
        case Way::Drag:
            if (target)
                gametest::carry(h, from, spotInView(h, view, target));
            else
                gametest::tap(h, from);
            break;
        case Way::EasyHands:
            gametest::tap(h, from);
            if (target) {
                EXPECT_TRUE(view->carrying()) << "a tap takes it up";
                const eng::Vec2 to = spotInView(h, view, target);
                h.pointerMove((from.x + to.x) / 2, (from.y + to.y) / 2);
                h.step();
                h.pointerMove(to.x, to.y);
                h.step();
                gametest::tap(h, to);
            }
            break;
        case Way::Keys:
            highlightWithKeys(h, view, thing, round);
            h.key(eng::KeyCode::Choose);
            h.step(2);
            if (target) {
                EXPECT_TRUE(view->carrying()) << "choosing takes it up";
                highlightWithKeys(h, view, target, round);
                h.key(eng::KeyCode::Choose);
                h.step(2);
            }
            break;
        case Way::Switch:
            waitForTheRing(h, view, thing);
            pressTheSwitch(h, presses);
            h.step();
            if (target) {
                EXPECT_TRUE(view->carrying()) << "the switch takes it up";
                waitForTheRing(h, view, target);
                pressTheSwitch(h, presses);
                h.step();
            }
            break;
        }
        EXPECT_FALSE(view->carrying()) << nameOf(w) << ": nothing is left carried";
        h.stepSeconds(s.wait);
    }
    return observe(h);
}

inline void expectSameAsTheDrag(const Observed& dragged, const Observed& played, Way w)
{
    EXPECT_EQ(played.log, dragged.log) << nameOf(w) << ": the same log lines";
    EXPECT_EQ(played.sounds, dragged.sounds) << nameOf(w) << ": the same sounds";
    EXPECT_EQ(played.host, dragged.host) << nameOf(w) << ": the same host calls";
    EXPECT_EQ(played.level, dragged.level) << nameOf(w) << ": the same unlock";
}

} // namespace nodrag_test
