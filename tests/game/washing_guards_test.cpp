// The washing screen's guards: nothing reaches the screen between a drop on the machine and
// the throw, and the wash sounds never outlive the screen.
#include <functional>

#include "Classes/Level_Screen.h"
#include "WashingPlay.h"

using namespace washing_test;

namespace {

TEST(WashingThrow, ATouchBetweenTheDropAndTheThrowIsLost)
{
    WashingScreen s;
    ClothWash_view* v = s.view;
    s.sortAll();
    ASSERT_TRUE(v->bucket_cloth_enable);

    s.carry(v->image_cloths_inbasket[1], v->machine_target);
    const uint64_t dropped = s.h.frame();
    const int presses = s.h.audio().countEffect("Button_press.m4a");
    const int releases = s.h.countLogged("image_cloths_inmachine[");

    // 0.05 s later the child grabs the next cloth and carries it to the machine as well.
    s.h.step(2);
    s.carry(v->image_cloths_inbasket[4], v->machine_target);
    EXPECT_FALSE(v->cloth_taken[4]);
    EXPECT_TRUE(v->image_cloths_inbasket[4]->isVisible());
    EXPECT_EQ(s.h.audio().countEffect("Button_press.m4a"), presses);
    EXPECT_EQ(s.h.countLogged("image_cloths_inmachine["), releases);

    // The dropped cloth is the one thrown, once.
    s.stepUntil(dropped, 1.5f);
    EXPECT_EQ(v->cloth_goes_machine, 1);
    EXPECT_EQ(s.h.countLogged("cloth_goes_machine="), 1);
    EXPECT_TRUE(v->image_cloths_inmachine[1]->isVisible());
    EXPECT_FALSE(v->image_cloths_inmachine[4]->isVisible());
    EXPECT_EQ(v->selected_cloth, 100);
    EXPECT_TRUE(inputOn());

    // And the activity goes on as before.
    s.load(4);
    EXPECT_EQ(v->cloth_goes_machine, 2);
    EXPECT_TRUE(v->image_cloths_inmachine[4]->isVisible());
}

// Ways of leaving the washing screen in the middle of a wash.
struct Exit {
    const char* name;
    std::function<void(WashingScreen&)> leave;
};

const Exit exits[] = {
    {"back key", [](WashingScreen& s) { s.h.key(eng::KeyCode::Back); }},
    {"settings panel's home button",
     [](WashingScreen&) { setting_clothwash->panel_clicked(setting_clothwash->home_btn); }},
    {"popup's level button", [](WashingScreen& s) { s.view->level_btn(nullptr); }},
};

TEST(WashingSounds, LeavingDuringAWashStopsTheWashSounds)
{
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.name);
        WashingScreen s;
        ClothWash_view* v = s.view;
        s.sortAll();
        s.loadAll();
        s.prepareWash();
        s.tap(v->start_button);
        s.h.stepSeconds(1.5f);
        ASSERT_EQ(loopingEffects(s.h.audio()), std::vector<std::string>({"Cream_playing.mp3"}));

        exit.leave(s);
        s.h.stepSeconds(1.6f);
        EXPECT_NE(gametest::runningScreen<Level_Screen>(), nullptr);
        EXPECT_TRUE(loopingEffects(s.h.audio()).empty());
        unsigned stopwatch = 0;
        for (const auto& c : s.h.audio().calls())
            if (c.name == "playEffect" && c.file == "Stopwatch1.wav")
                stopwatch = c.id;
        bool stopwatchStopped = false;
        for (const auto& c : s.h.audio().calls())
            stopwatchStopped = stopwatchStopped || (c.name == "stopEffect" && c.id == stopwatch);
        EXPECT_TRUE(stopwatchStopped);
    }
}

} // namespace
