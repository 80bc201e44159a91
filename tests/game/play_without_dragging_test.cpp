// Every activity played to its end without a drag: taps only with tap-to-carry, keys only,
// and one switch with the scanning highlight, each held against the same steps dragged.
#include <gtest/gtest.h>

#include "Classes/Cloth_dry.h"
#include "Classes/ClothWash_view.h"
#include "Classes/Ironing_view.h"
#include "Classes/Level_Screen.h"
#include "Classes/Main_screen.h"
#include "Classes/Rate_Us_Popup_screen.h"
#include "PlayWithoutDragging.h"
#include "WashingPlay.h"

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

// Buttons are pressed by the keys as by a tap: the settings toggle fans the panel out, and its
// buttons join the things the ring goes over; the camera opens the photo popup, whose buttons
// are then all the ring shows, and its close button closes it.
TEST_F(PlayWithoutDragging, TheKeysPressButtons)
{
    washing_test::WashingScreen s;
    ClothWash_view* v = s.view;
    auto& h = s.h;
    auto ringTo = [&](eng::Node* node) {
        for (int i = 0; i < 30 && v->highlight.current() != node; ++i) {
            h.key(eng::KeyCode::Right);
            h.step();
        }
        ASSERT_EQ(v->highlight.current(), node);
    };
    auto listed = [&](eng::Node* node) {
        for (const Usable& u : v->usableNow())
            if (u.node == node)
                return true;
        return false;
    };
    h.step(2);
    EXPECT_FALSE(listed(setting_clothwash->sound_btn)) << "folded, the panel's other buttons lie under its toggle";
    ringTo(setting_clothwash->setting_btn);
    h.key(eng::KeyCode::Choose);
    h.step(2);
    EXPECT_TRUE(setting_clothwash->is_panel_open);
    EXPECT_TRUE(listed(setting_clothwash->sound_btn));
    h.stepSeconds(1.1f); // the panel's buttons are locked for a second after a press

    ringTo(v->camera_button);
    h.key(eng::KeyCode::Choose);
    h.step(3);
    EXPECT_EQ(h.audio().countEffect("camera_Click.wav"), 1);
    h.stepSeconds(1.1f); // the camera holds the input for a second
    const std::vector<Usable> popupButtons = v->usableNow();
    ASSERT_EQ(popupButtons.size(), 4u);
    EXPECT_TRUE(listed(v->popup.popup_close_item));
    ringTo(v->popup.popup_close_item);
    const int taps = h.audio().countEffect("Tap sound.mp3");
    h.key(eng::KeyCode::Choose);
    h.step(2);
    EXPECT_EQ(h.audio().countEffect("Tap sound.mp3"), taps + 1) << "the close button's tap";
    h.stepSeconds(0.7f);
    EXPECT_TRUE(listed(v->camera_button)) << "closed, the screen's things are back";
}

// The screens before the activities are played with keys too: from the title's play button to
// the washing, the ring starting each time on what comes next.
TEST_F(PlayWithoutDragging, KeysLeadFromTheTitleToTheWashing)
{
    eng::testing::Headless h;
    gametest::installHost(h.host());
    h.run(Main_screen::createScene());
    h.step(2);
    h.key(eng::KeyCode::Tab);
    h.step();
    auto* title = gametest::runningScreen<Main_screen>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->highlight.current(), title->play_btn);
    h.key(eng::KeyCode::Choose);
    h.step();
    h.stepSeconds(1.5f);
    auto* levels = gametest::runningScreen<Level_Screen>();
    ASSERT_NE(levels, nullptr);
    h.key(eng::KeyCode::Tab);
    h.step();
    EXPECT_EQ(levels->highlight.current(), levels->wash_view);
    h.key(eng::KeyCode::Right);
    h.step();
    h.key(eng::KeyCode::Left);
    h.step();
    h.key(eng::KeyCode::Choose);
    h.step();
    h.stepSeconds(2.0f);
    EXPECT_NE(gametest::runningScreen<ClothWash_view>(), nullptr);
}

// The rate-us popup by keys: the drying picture, open but not yet unlocked, brings it up; the
// ring is then on its rate button, which rates.
TEST_F(PlayWithoutDragging, KeysRateInThePopup)
{
    eng::testing::Headless h;
    gametest::installHost(h.host());
    Level_no = 2;
    h.run(Level_Screen::createScene());
    h.step(2);
    auto* levels = gametest::runningScreen<Level_Screen>();
    ASSERT_NE(levels, nullptr);
    h.key(eng::KeyCode::Tab);
    h.step();
    EXPECT_EQ(levels->highlight.current(), levels->dry_view) << "the latest open activity";
    h.key(eng::KeyCode::Choose);
    h.step(3);
    auto* popup = gametest::findNode<Rate_Us_Popup_screen>(levels);
    ASSERT_NE(popup, nullptr);
    h.stepSeconds(1.1f);
    EXPECT_EQ(levels->highlight.current(), popup->rate_btn);
    EXPECT_GT(levels->highlight.ring()->getLocalZOrder(), popup->getLocalZOrder()) << "the ring over the popup";
    h.key(eng::KeyCode::Choose);
    h.step(3);
    EXPECT_EQ(h.host().count("rateUs"), 1);
    // Once the popup has gone, the keys reach the activities again.
    h.stepSeconds(1.5f);
    h.key(eng::KeyCode::Tab);
    h.step();
    const eng::Node* now = levels->highlight.current();
    EXPECT_NE(now, nullptr);
    EXPECT_NE(now, popup->rate_btn) << "the ring has left the closed popup";
    EXPECT_NE(now, popup->cancel_btn) << "the ring has left the closed popup";
}
