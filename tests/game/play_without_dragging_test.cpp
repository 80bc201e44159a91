// Every activity played to its end without a drag: taps only with tap-to-carry, keys only,
// and one switch with the scanning highlight, each held against the same steps dragged.
#include <gtest/gtest.h>

#include "Classes/Cloth_dry.h"
#include "Classes/ClothWash_view.h"
#include "Classes/Ironing_view.h"
#include "PlayWithoutDragging.h"

using namespace nodrag_test;

namespace {

bool blue(int k) { return k == 1 || k == 4 || k == 6 || k == 7 || k == 9; }

std::vector<Step> washingSteps(ClothWash_view* v)
{
    std::vector<Step> steps;
    for (int k = 1; k <= 10; ++k)
        steps.push_back({[v, k] { return v->image_cloths_pile[k]; },
                         [v, k] { return blue(k) ? v->blue_basket_area : v->red_basket_area; }, k == 10 ? 1.1f : 0.1f});
    for (int k : {1, 4, 6, 7, 9})
        steps.push_back({[v, k] { return v->image_cloths_inbasket[k]; }, [v] { return v->drum_window; }, 1.5f});
    steps.push_back({[v] { return v->powder; }, [v] { return v->drum_window; }, 2.0f});
    steps.push_back({[v] { return v->liquid; }, [v] { return v->drum_window; }, 2.0f});
    steps.push_back({[v] { return v->door_open; }, nullptr, 0.5f});
    steps.push_back({[v] { return v->start_button; }, nullptr, 7.0f});
    return steps;
}

std::vector<Step> dryingSteps(Cloth_dry* v)
{
    std::vector<Step> steps;
    for (int k = 1; k <= 5; ++k)
        steps.push_back({[v] { return v->image_thumb_cloth[v->cloth_no]; }, [v] { return v->line_area; },
                         k == 5 ? 11.0f : 3.1f});
    for (int k = 1; k <= 5; ++k)
        steps.push_back({[v, k] { return v->image_wet_cloth[k]; }, nullptr, 3.1f});
    return steps;
}

std::vector<Step> ironingSteps(Ironing_view* v)
{
    std::vector<Step> steps;
    for (int k = 1; k <= 5; ++k) {
        steps.push_back({[v] { return v->image_thumb_cloth[v->cloth_no]; }, [v] { return v->board_area; }, 2.6f});
        for (int tap = 0; tap < 3; ++tap)
            steps.push_back({[v] { return v->image_table_cloth[v->cloth_no]; }, nullptr, 0.6f});
    }
    return steps;
}

// Plays the activity View with its steps each way; every way must end as the drag does.
template <class View>
void playEveryWay(std::vector<Step> (*stepsOf)(View*), const std::function<void(View*)>& expectTheEnd)
{
    Observed dragged;
    for (Way w : {Way::Drag, Way::EasyHands, Way::Keys, Way::Switch}) {
        SCOPED_TRACE(nameOf(w));
        AidsFor aids(w);
        gametest::ActivityRun<View> run;
        const Observed played = play(run.h, run.view, stepsOf(run.view), w);
        expectTheEnd(run.view);
        if (w == Way::Drag)
            dragged = played;
        else
            expectSameAsTheDrag(dragged, played, w);
        // A child who drags never sees the ring.
        if (w == Way::Drag || w == Way::EasyHands) {
            EXPECT_EQ(gametest::findByPicture(run.view, "focus_ring.png"), nullptr);
        }
    }
}

} // namespace

class PlayWithoutDragging : public gametest::GameTest {};

TEST_F(PlayWithoutDragging, WashingToTheEndEveryWay)
{
    playEveryWay<ClothWash_view>(washingSteps, [](ClothWash_view* v) {
        EXPECT_EQ(v->sorted_count, 10);
        EXPECT_EQ(v->cloth_goes_machine, 5);
        EXPECT_TRUE(v->door_closed);
        EXPECT_EQ(Level_no, 2);
    });
}

TEST_F(PlayWithoutDragging, DryingToTheEndEveryWay)
{
    playEveryWay<Cloth_dry>(dryingSteps, [](Cloth_dry* v) {
        EXPECT_TRUE(v->hanging_complete);
        EXPECT_EQ(v->cloth_no, 1);
        EXPECT_EQ(Level_no, 3);
    });
}

TEST_F(PlayWithoutDragging, IroningToTheEndEveryWay)
{
    playEveryWay<Ironing_view>(ironingSteps, [](Ironing_view* v) {
        EXPECT_EQ(v->cloth_no, 6);
        EXPECT_TRUE(v->complete_girl->isVisible());
    });
}
