#pragma once
// Playing the drying screen from a test: the screen run headless, touches aimed at its nodes,
// and the steps of the activity as a child would do them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <tuple>
#include <vector>

#include "Classes/Cloth_dry.h"
#include "Classes/Globals.h"
#include "Classes/Setting_Playarea.h"
#include "GameTestSupport.h"
#include "engine/services/JavaCall.h"
#include "engine/services/RecordingAudio.h"
#include "engine/testing/Headless.h"

namespace drying_test {

using gametest::inputOn;

// Where the character stands under cloth k, in design units (its y is -10).
constexpr float characterX[] = {0, 10, 194, 375, 568, 780};
// Where the wet clothes hang.
constexpr eng::Vec2 wetPlace[] = {{}, {109, 528}, {284, 515}, {465, 541}, {658, 566}, {871, 510}};

// The activity's state: (cloth_no, cloth_drag, hanging_complete) and the input lock, named as
// the states of the play are.
struct State {
    int cloth_no = 1;
    bool cloth_drag = false;
    bool hanging_complete = false;
    bool input = true;

    auto key() const { return std::tie(cloth_no, cloth_drag, hanging_complete, input); }
    bool operator==(const State& o) const { return key() == o.key(); }

    // The number after cloth k, back to 1 after the fifth.
    static int after(int k) { return k % 5 + 1; }
    static State pick(int k) { return {k, false, false, true}; }
    static State drag(int k) { return {k, true, false, true}; }
    static State hang(int k) { return {after(k), false, k == 5, false}; }
    static State take(int k) { return {k, false, true, true}; }
    static State down(int k) { return {after(k), false, true, false}; }
};

inline std::ostream& operator<<(std::ostream& os, const State& s)
{
    return os << "{cloth_no " << s.cloth_no << ", drag " << s.cloth_drag << ", hung " << s.hanging_complete
              << ", input " << s.input << "}";
}

inline State stateOf(const Cloth_dry* v) { return {v->cloth_no, v->cloth_drag, v->hanging_complete, inputOn()}; }

inline ::testing::AssertionResult near(eng::Vec2 actual, eng::Vec2 expected, float tolerance = 0.01f)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << "), expected (" << expected.x
                                         << ", " << expected.y << ")";
}

// The drying screen running headless, with helpers to touch it as a child would.
class DryingScreen : public gametest::ActivityRun<Cloth_dry> {
public:
    // `resetGlobals` false keeps what the test set up (scale_view, Level_no) for the build.
    explicit DryingScreen(eng::testing::Headless::Options options = {}, bool resetGlobals = true)
        : ActivityRun(options, resetGlobals)
    {
    }

    eng::Vec2 viewOf(eng::Node* node) const { return gametest::viewOf(h, node); }
    // A design point of the screen layer, in view pixels.
    eng::Vec2 viewOfDesign(float x, float y) const
    {
        const float sx = view->getContentSize().width / 1024, sy = view->getContentSize().height / 768;
        return gametest::viewOfPoint(h, view, {x * sx, y * sy});
    }
    void carry(eng::Vec2 from, eng::Vec2 to, const std::function<void()>& held = {})
    {
        gametest::carry(h, from, to, held);
    }
    void stepUntil(uint64_t since, float seconds) { gametest::stepUntil(h, since, seconds); }

    // Finger down and up one frame apart; returns the frame of the touch-down, from which a
    // take-down's times count.
    uint64_t tap(eng::Vec2 at) { return gametest::tap(h, at); }
    uint64_t tap(eng::Node* node) { return tap(viewOf(node)); }

    // Where every cloth is picked from.
    eng::Vec2 basket() const { return viewOf(view->basket_touch_area); }
    // The next cloth carried from the basket to `to`; returns the frame of the release, from
    // which a hang's times count.
    uint64_t hangAt(eng::Vec2 to, const std::function<void()>& held = {})
    {
        carry(basket(), to, held);
        return h.frame();
    }
    uint64_t hang(const std::function<void()>& held = {}) { return hangAt(viewOf(view->drop_target), held); }
    // A hang, waited out until the basket pointer is back.
    void hangAndWait()
    {
        hang();
        h.stepSeconds(3.1f);
    }
    // All five hung and the day-night sequence waited out.
    void hangAllAndDry()
    {
        for (int k = 1; k <= 5; ++k)
            hangAndWait();
        h.stepSeconds(8.0f);
    }
    // Taps the spot of cloth k on the line.
    uint64_t takeDown(int k) { return tap(view->image_wet_cloth[k]); }

    // The numbers of the hand pointers on show (a pointer sent far away is not).
    std::vector<int> pointersShown() const
    {
        std::vector<int> shown;
        int i = 1;
        for (eng::Sprite* p : {view->hand_pointer_1, view->hand_pointer_2, view->hand_pointer_3}) {
            if (p->isVisible() && p->getPositionX() < view->getContentSize().width)
                shown.push_back(i);
            ++i;
        }
        return shown;
    }

    int glitters() { return h.audio().countEffect("spa_glitter.mp3"); }
    int praises() { return gametest::praisesHeard(h.audio()); }
    int presses() { return h.audio().countEffect("Button_press.m4a"); }
    int releases() const { return h.countLogged("image_thumb_cloth["); }
};

} // namespace drying_test
