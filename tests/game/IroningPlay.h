#pragma once
// Playing the ironing screen from a test: the screen run headless, touches aimed at its nodes,
// and the steps of the activity as a child would do them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/Globals.h"
#include "Classes/Ironing_view.h"
#include "Classes/Setting_Playarea.h"
#include "GameTestSupport.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/services/JavaCall.h"
#include "engine/services/RecordingAudio.h"
#include "engine/testing/Headless.h"

namespace ironing_test {

using eng::Vec2;

using gametest::inputOn;

// The members of the activity's state table, and input.
struct State {
    int cloth_no = 1;
    int iron_stage = 1;
    bool cloth_pick_enable = true;
    bool cloth_drag = false;
    bool table_cloth_enable = false;
    bool input = true;
    auto tie() const { return std::tie(cloth_no, iron_stage, cloth_pick_enable, cloth_drag, table_cloth_enable, input); }
};

// The states of the activity, as its table names them.
inline State waiting(int cloth) { return {.cloth_no = cloth}; }
inline State dragging(int cloth) { return {.cloth_no = cloth, .cloth_drag = true}; }
inline State ironing(int cloth) { return {.cloth_no = cloth, .cloth_pick_enable = false, .input = false}; }
inline State tapping(int cloth, int stage)
{
    return {.cloth_no = cloth, .iron_stage = stage, .cloth_pick_enable = false, .table_cloth_enable = true};
}
inline State complete() { return {.cloth_no = 6}; }

inline ::testing::AssertionResult inState(const Ironing_view* v, const State& s)
{
    const State actual{v->cloth_no, v->iron_stage, v->cloth_pick_enable, v->cloth_drag, v->table_cloth_enable,
                       inputOn()};
    if (actual.tie() == s.tie())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cloth_no " << actual.cloth_no << " iron_stage " << actual.iron_stage
                                         << " pick " << actual.cloth_pick_enable << " drag " << actual.cloth_drag
                                         << " table " << actual.table_cloth_enable << " input " << actual.input;
}

inline ::testing::AssertionResult at(const eng::Node* node, Vec2 expected, float tolerance = 0.01f)
{
    const Vec2 p = node->getPosition();
    if (std::fabs(p.x - expected.x) <= tolerance && std::fabs(p.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << "), expected (" << expected.x << ", "
                                         << expected.y << ")";
}

// The ironing screen running headless, with helpers to touch it as a child would.
class IroningScreen : public gametest::ActivityRun<Ironing_view> {
public:
    explicit IroningScreen(eng::testing::Headless::Options options = {}, std::vector<float> scaleAnswers = {1.0f})
        : ActivityRun(options, /*resetGlobals=*/true, std::move(scaleAnswers))
    {
    }

    Vec2 viewOf(const eng::Node* node) const { return gametest::viewOf(h, node); }
    // A point of the screen layer, in view pixels.
    Vec2 viewOfPoint(float x, float y) const { return gametest::viewOfPoint(h, view, {x, y}); }
    void carry(Vec2 from, Vec2 to, const std::function<void()>& held = {}) { gametest::carry(h, from, to, held); }
    void tap(Vec2 p) { gametest::tap(h, p); }
    void tap(const eng::Node* node) { tap(viewOf(node)); }
    void stepUntil(uint64_t since, float seconds) { gametest::stepUntil(h, since, seconds); }

    eng::Sprite* waitingCloth() const { return view->image_thumb_cloth[view->cloth_no]; }
    eng::Sprite* boardCloth() const { return view->image_table_cloth[view->cloth_no]; }

    // The current cloth carried from the shelf onto the iron; returns the frame of the drop.
    uint64_t layOnBoard()
    {
        carry(viewOf(waitingCloth()), viewOf(view->iron_down));
        return h.frame();
    }
    // One tap on the cloth on the board, and its lock waited out.
    void tapBoardCloth()
    {
        tap(boardCloth());
        h.stepSeconds(0.5f);
    }
    // One whole cloth: laid on the board, the ironing waited out, three taps.
    void ironCloth()
    {
        const uint64_t dropped = layOnBoard();
        stepUntil(dropped, 2.0f);
        for (int tap = 0; tap < 3; ++tap)
            tapBoardCloth();
    }

    // A point inside `target`'s box that lies outside `other`'s box (the shelf pictures
    // overlap), in view pixels.
    Vec2 viewOfPartNotCovering(const eng::Node* target, const eng::Node* other) const
    {
        const eng::Rect box = target->getBoundingBox();
        const eng::Rect avoid = other->getBoundingBox();
        for (float fy = 0.5f; fy > 0.0f; fy -= 0.05f)
            for (float fx : {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.4f, 0.3f, 0.2f, 0.1f})
                for (float y : {box.minY() + fy * box.size.height, box.maxY() - fy * box.size.height}) {
                    const Vec2 p = {box.minX() + fx * box.size.width, y};
                    if (!avoid.containsPoint(p))
                        return viewOfPoint(p.x, p.y);
                }
        ADD_FAILURE() << "no part of the picture is clear of the other";
        return viewOf(target);
    }

    // The numbers of the hand pointers on show.
    std::vector<int> pointersShown() const
    {
        const eng::Sprite* all[] = {view->hand_pointer_1, view->hand_pointer_2, view->hand_pointer_3};
        std::vector<int> shown;
        for (int i = 0; i < 3; ++i)
            if (all[i]->isVisible())
                shown.push_back(i + 1);
        return shown;
    }

    int praisesHeard() { return gametest::praisesHeard(h.audio()); }
};

using Pointers = std::vector<int>;

} // namespace ironing_test
