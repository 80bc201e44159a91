#pragma once
// Playing the washing screen from a test: the screen run headless, touches aimed at its
// nodes, and the steps of the activity as a child would do them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/ClothWash_view.h"
#include "Classes/Globals.h"
#include "Classes/Setting_Playarea.h"
#include "GameTestSupport.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/services/JavaCall.h"
#include "engine/services/RecordingAudio.h"
#include "engine/testing/Headless.h"

namespace washing_test {

constexpr int blueClothes[] = {1, 4, 6, 7, 9};
constexpr int redClothes[] = {2, 3, 5, 8, 10};
inline bool isBlue(int k)
{
    for (int b : blueClothes)
        if (b == k)
            return true;
    return false;
}

using gametest::inputOn;

// Looped effects that were started and are not stopped yet (by id, or by stopping all).
inline std::vector<std::string> loopingEffects(const eng::RecordingAudio& audio)
{
    std::vector<std::pair<unsigned, std::string>> looping;
    for (const eng::AudioCall& c : audio.calls()) {
        if (c.name == "playEffect" && c.loop)
            looping.emplace_back(c.id, c.file);
        else if (c.name == "stopAllEffects")
            looping.clear();
        else if (c.name == "stopEffect")
            std::erase_if(looping, [&](const auto& e) { return e.first == c.id; });
    }
    std::vector<std::string> files;
    for (auto& e : looping)
        files.push_back(e.second);
    return files;
}

// The washing screen running headless, with helpers to touch it as a child would.
class WashingScreen : public gametest::ActivityRun<ClothWash_view> {
public:
    // `resetGlobals` false keeps what the test set up (scale_view, Level_no) for the build.
    explicit WashingScreen(eng::testing::Headless::Options options = {}, bool resetGlobals = true)
        : ActivityRun(options, resetGlobals)
    {
    }

    eng::Vec2 viewOf(eng::Node* node) const { return gametest::viewOf(h, node); }
    // A point of the screen layer, in view pixels.
    eng::Vec2 viewOfDesign(float x, float y) const { return gametest::viewOfPoint(h, view, {x, y}); }
    void carry(eng::Vec2 from, eng::Vec2 to, const std::function<void()>& held = {})
    {
        gametest::carry(h, from, to, held);
    }
    void carry(eng::Node* from, eng::Node* to, const std::function<void()>& held = {})
    {
        carry(viewOf(from), viewOf(to), held);
    }
    void tap(eng::Vec2 at) { gametest::tap(h, at); }
    void tap(eng::Node* node) { tap(viewOf(node)); }
    void stepUntil(uint64_t since, float seconds) { gametest::stepUntil(h, since, seconds); }

    // The numbers of the hand pointers on show.
    std::vector<int> pointersShown() const
    {
        eng::Sprite* all[] = {view->hand_pointer_1, view->hand_pointer_2, view->hand_pointer_3, view->hand_pointer_4,
                              view->hand_pointer_5, view->hand_pointer_6, view->hand_pointer_7, view->hand_pointer_8};
        std::vector<int> shown;
        for (int i = 0; i < 8; ++i)
            if (all[i]->isVisible())
                shown.push_back(i + 1);
        return shown;
    }

    // The basket of the cloth's colour, as a drop target.
    eng::Node* basketOf(int k) const { return isBlue(k) ? view->blue_basket_target : view->red_basket_target; }

    // All ten clothes sorted into their baskets, in number order (so the picked cloth is
    // always the one on top), then the basket slide and the loading unlock waited out.
    void sortAll()
    {
        for (int k = 1; k <= 10; ++k)
            carry(view->image_cloths_pile[k], basketOf(k));
        h.stepSeconds(1.1f);
    }
    // Throws blue cloth k into the machine and waits until input is back.
    void load(int k)
    {
        carry(view->image_cloths_inbasket[k], view->machine_target);
        h.stepSeconds(1.5f);
    }
    void loadAll()
    {
        for (int k : blueClothes)
            load(k);
    }
    // Powder, liquid and the door, each waited out; the machine is then ready to start.
    void prepareWash()
    {
        carry(view->powder, view->machine_target);
        h.stepSeconds(2.0f);
        carry(view->liquid, view->machine_target);
        h.stepSeconds(2.0f);
        tap(view->door_open);
    }
};

} // namespace washing_test
