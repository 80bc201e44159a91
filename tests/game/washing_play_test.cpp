// A whole play of the washing activity, step by step as a child would do it, checking what the
// child sees (pointers, clothes, the machine, the clock), what is heard, what is logged and
// what the host is asked for.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "Classes/Level_Screen.h"
#include "WashingPlay.h"
#include "engine/scene/ParticleSystem.h"

using namespace washing_test;
using eng::Vec2;

namespace {

::testing::AssertionResult at(eng::Node* node, Vec2 expected)
{
    // Compares in the parent's coordinates, each axis by itself with a 0.01 margin for float
    // rounding: against an expected x of 92, 92.005 passes and 92.02 fails.
    const Vec2 p = node->getPosition();
    if (std::fabs(p.x - expected.x) < 0.01f && std::fabs(p.y - expected.y) < 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << "), expected (" << expected.x << ", "
                                         << expected.y << ")";
}

// The members of the state table of the activity.
struct State {
    // The defaults describe the freshly built screen, so inState(v, {}) means that nothing has
    // been sorted, loaded or enabled yet. Checks further on name only the members that differ,
    // which designated initializers allow in declaration order only.
    bool bucket_cloth_enable = false;
    int sorted_count = 0;
    int cloth_goes_machine = 0;
    bool powder_enable = false, liquid_enable = false, liquid_done = false, door_closed = false;
    bool powder_dragging = false, liquid_dragging = false;
};

::testing::AssertionResult inState(const ClothWash_view* v, const State& s)
{
    // Filled by position: the values must stand in the order in which State declares its members.
    // Two flags swapped here would still compile and would compare the wrong things.
    const State actual{v->bucket_cloth_enable, v->sorted_count,  v->cloth_goes_machine,
                       v->powder_enable,       v->liquid_enable, v->liquid_done,
                       v->door_closed,         v->powder_dragging, v->liquid_dragging};
    // Both sides go through the same lambda, so a member added to State takes part in the
    // comparison only once it is listed here too. The tuple holds references, which is fine
    // because both states outlive the comparison.
    auto tie = [](const State& x) {
        return std::tie(x.bucket_cloth_enable, x.sorted_count, x.cloth_goes_machine, x.powder_enable, x.liquid_enable,
                        x.liquid_done, x.door_closed, x.powder_dragging, x.liquid_dragging);
    };
    if (tie(actual) == tie(s))
        return ::testing::AssertionSuccess();
    // Prints the actual values only; the expected ones stand at the failing call. The two dragging
    // flags come out side by side, powder first, so "10" means that only the powder is being
    // dragged.
    return ::testing::AssertionFailure()
           << "bucket " << actual.bucket_cloth_enable << " sorted " << actual.sorted_count << " in machine "
           << actual.cloth_goes_machine << " powder " << actual.powder_enable << " liquid " << actual.liquid_enable
           << " liquid_done " << actual.liquid_done << " door " << actual.door_closed << " dragging "
           << actual.powder_dragging << actual.liquid_dragging;
}

using Pointers = std::vector<int>;

// The helpers count over the whole recording, not since the last check, so the expected numbers in
// the tests grow from stage to stage.
class WashingPlayTest : public gametest::ActivityTest<WashingScreen> {
protected:

    // Matches only the start of the line, because the number in the brackets is a running count of
    // releases and not a cloth: dropping cloth 1 twice logs [1] and then [2].
    int releases() const { return h.countLogged("image_cloths_inmachine["); }
    int glitters() { return h.audio().countEffect("spa_glitter.mp3"); }
    int praises() { return gametest::praisesHeard(h.audio()); }
    // Keeps overwriting id, so the result is the latest playback of the file, or 0 if it was never
    // played.
    unsigned idOf(const std::string& file)
    {
        unsigned id = 0;
        for (const auto& c : h.audio().calls())
            if (c.name == "playEffect" && c.file == file)
                id = c.id;
        return id;
    }
    // Counts stops aimed at this one playback. A stopAllEffects call has another name and is not
    // counted.
    int stopsOf(unsigned id)
    {
        return static_cast<int>(std::count_if(h.audio().calls().begin(), h.audio().calls().end(), [&](const auto& c) {
            return c.name == "stopEffect" && c.id == id;
        }));
    }
};

TEST_F(WashingPlayTest, BuildsTheScreenReadyToSort)
{
    EXPECT_TRUE(inState(v, {}));
    EXPECT_EQ(v->selected_cloth, 0);
    // The counter names the next release, so it starts at 1 and stays one ahead of releases(); the
    // end of WholeActivity relies on that.
    EXPECT_EQ(v->touch_log_count, 1);
    EXPECT_EQ(s.pointersShown(), Pointers({1}));
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(v->cloth_in_pile[k]);
        EXPECT_FALSE(v->cloth_taken[k]);
        EXPECT_TRUE(v->image_cloths_pile[k]->isVisible());
        EXPECT_FALSE(v->image_cloths_inbasket[k]->isVisible());
        // Only the blue clothes have a picture in the machine. The red entries are null and must
        // not be dereferenced.
        EXPECT_EQ(v->image_cloths_inmachine[k] != nullptr, isBlue(k));
    }
    EXPECT_TRUE(v->door_open->isVisible());
    EXPECT_FALSE(v->door_close->isVisible());
    EXPECT_EQ(v->start_button->getFileName(), "Machine_on_btn.png");
    // The clock is hidden by a zero scale rather than by its visible flag, so the scale is what
    // has to be checked.
    EXPECT_EQ(v->clock_layer->getScaleX(), 0.0f);
    // Where pile clothes overlap, the lower number is drawn on top (added later, same z).
    const auto& kids = v->getChildren();
    // Gives the index among the direct children; at equal z a higher index is drawn later. A node
    // that is no child would get the index past the end and wrongly look topmost.
    auto order = [&](eng::Node* n) { return std::find(kids.begin(), kids.end(), n) - kids.begin(); };
    EXPECT_GT(order(v->image_cloths_pile[1]), order(v->image_cloths_pile[2]));

    // And a touch there picks the lower number, the one on top.
    ASSERT_TRUE(v->image_cloths_pile[2]->getBoundingBox().containsPoint(v->image_cloths_pile[3]->getPosition()));
    // The finger goes down on the centre of cloth 3, which the assertion above places inside the
    // box of cloth 2. It is not lifted, because a release would set selected_cloth to 100.
    h.touchDown(s.viewOf(v->image_cloths_pile[3]).x, s.viewOf(v->image_cloths_pile[3]).y);
    h.step();
    EXPECT_EQ(v->selected_cloth, 2);
}

// One long test, because each stage starts from the state the stage before left behind. Times are
// frames noted at an event plus an offset, so the steps taken between two checks do not add up to
// a drift.
TEST_F(WashingPlayTest, WholeActivity)
{
    // ---- sorting: a blue cloth on the red basket, and the same cloth dropped in empty space
    s.carry(s.viewOf(v->image_cloths_pile[1]), s.viewOf(v->red_basket_target), [&] {
        // These checks run at the end of the drag with the finger still down: the drag picture
        // already sits on the red basket, and the drop has not been judged yet.
        EXPECT_EQ(v->selected_cloth, 1);
        EXPECT_EQ(s.pointersShown(), Pointers({2}));
        EXPECT_TRUE(v->image_drag_cloth[1]->isVisible());
        EXPECT_FALSE(v->image_cloths_pile[1]->isVisible());
        EXPECT_TRUE(at(v->image_drag_cloth[1], v->red_basket_target->getPosition()));
    });
    // 100 stands for no cloth held after a release. Like the 0 of a new screen, it lies outside
    // the cloth numbers 1 to 10.
    EXPECT_EQ(v->selected_cloth, 100);
    EXPECT_TRUE(inState(v, {}));
    EXPECT_TRUE(v->image_cloths_pile[1]->isVisible());
    EXPECT_TRUE(at(v->image_cloths_pile[1], {92, 156}));
    EXPECT_FALSE(v->image_drag_cloth[1]->isVisible());
    EXPECT_EQ(s.pointersShown(), Pointers({1}));
    // A drop on the wrong basket is logged like any other release, though it changes nothing in
    // the state table.
    EXPECT_EQ(releases(), 1);
    EXPECT_TRUE(h.logged("image_cloths_inmachine[1]->setPosition(Vec2("));

    s.carry(s.viewOf(v->image_cloths_pile[1]), s.viewOfDesign(850, 600));
    EXPECT_TRUE(inState(v, {}));
    EXPECT_TRUE(v->cloth_in_pile[1]);
    EXPECT_TRUE(at(v->image_cloths_pile[1], {92, 156}));
    EXPECT_EQ(releases(), 2);
    // The release is the second one, hence [2] although cloth 1 was carried. The logged place is
    // where the finger let go, not where the cloth ends up.
    EXPECT_TRUE(h.logged("image_cloths_inmachine[2]->setPosition(Vec2(850,600));"));
    EXPECT_EQ(h.audio().countEffect("Button_press.m4a"), 2);

    // ---- sorting all ten, each into the basket of its colour
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        s.carry(v->image_cloths_pile[k], s.basketOf(k), [&] {
            EXPECT_EQ(s.pointersShown(), Pointers({isBlue(k) ? 2 : 3}));
        });
        EXPECT_FALSE(v->cloth_in_pile[k]);
        EXPECT_TRUE(v->image_cloths_inbasket[k]->isVisible());
        EXPECT_FALSE(v->image_drag_cloth[k]->isVisible());
        // The tenth cloth is left out here because its drop already brings the reward and ends the
        // sorting, so pointer 1 does not come back. Its checks follow the loop.
        if (k < 10) {
            EXPECT_TRUE(inState(v, {.sorted_count = k}));
            EXPECT_EQ(s.pointersShown(), Pointers({1}));
            EXPECT_EQ(glitters(), 0);
        }
    }
    // Time zero of the slide: the 0.45, 0.6 and 1.05 s below are all counted from the drop of the
    // tenth cloth.
    const uint64_t sorted = h.frame();
    EXPECT_TRUE(inState(v, {.sorted_count = 10}));
    EXPECT_EQ(glitters(), 1);
    EXPECT_EQ(praises(), 1);
    // An assertion rather than an expectation, since the next lines dereference the pointer.
    ASSERT_NE(v->particle_effect, nullptr);
    EXPECT_EQ(v->particle_effect->getParent(), v);
    EXPECT_EQ(v->particle_effect->getLocalZOrder(), 100);
    EXPECT_TRUE(at(v->particle_effect, {512, 384}));

    // ---- the basket slide: blue next to the machine, red off the screen
    s.stepUntil(sorted, 0.45f);
    EXPECT_EQ(s.pointersShown(), Pointers({}));
    s.stepUntil(sorted, 0.6f);
    EXPECT_EQ(s.pointersShown(), Pointers({3}));
    EXPECT_TRUE(at(v->blue_basket_back, {693, 180}));
    EXPECT_TRUE(at(v->blue_basket_front, {721, 168}));
    // 688 + 1500 = 2188, far beyond the design width of 1024, so the red basket is out of the
    // child's sight and reach.
    EXPECT_TRUE(at(v->red_basket_back, {688 + 1500, 185}));
    EXPECT_TRUE(at(v->red_basket_front, {687 + 1500, 167}));
    EXPECT_TRUE(at(v->image_cloths_inbasket[1], {744, 171}));
    EXPECT_TRUE(at(v->image_cloths_inbasket[2], {1212, 204}));
    // Not yet loading: a basket cloth cannot be picked before 1.0 s.
    s.tap(v->image_cloths_inbasket[1]);
    // Pointer 3 is already showing at 0.6 s, but the pointer does not open the stage:
    // bucket_cloth_enable does, and that comes later.
    EXPECT_FALSE(v->cloth_taken[1]);
    EXPECT_FALSE(v->bucket_cloth_enable);
    s.stepUntil(sorted, 1.05f);
    EXPECT_TRUE(inState(v, {.bucket_cloth_enable = true, .sorted_count = 10}));

    // ---- loading: a cloth dropped beside the machine goes back into the basket
    s.carry(s.viewOf(v->image_cloths_inbasket[1]), s.viewOfDesign(850, 600), [&] {
        // cloth_taken is set when the cloth is grabbed, not when it reaches the machine, so a drop
        // beside the machine has to clear it again. Otherwise the cloth could not be picked a
        // second time.
        EXPECT_TRUE(v->cloth_taken[1]);
        EXPECT_EQ(s.pointersShown(), Pointers({4}));
    });
    EXPECT_FALSE(v->cloth_taken[1]);
    EXPECT_TRUE(v->image_cloths_inbasket[1]->isVisible());
    EXPECT_EQ(v->selected_cloth, 100);
    // Pointer 3 is checked one frame after the release, so the screen has had a step in which to
    // bring it back.
    h.step();
    EXPECT_EQ(s.pointersShown(), Pointers({3}));

    // Door and start do nothing yet.
    s.tap(v->door_open);
    s.tap(v->start_button);
    EXPECT_FALSE(v->door_closed);
    EXPECT_EQ(v->start_button->getFileName(), "Machine_on_btn.png");

    // ---- five throws, each freezing input
    int n = 0;
    // n counts throws and k is the cloth number. After ++n, blueClothes[n] is the cloth that comes
    // next, and the n < 5 tests keep that read inside the list.
    for (int k : blueClothes) {
        SCOPED_TRACE(k);
        ++n;
        s.carry(v->image_cloths_inbasket[k], v->machine_target);
        // Time zero of one throw. The checks below place the count by 0.25 s, the cloth in the
        // machine between 0.95 and 1.05 s, and the return of input between 1.35 and 1.45 s.
        const uint64_t dropped = h.frame();
        EXPECT_FALSE(inputOn());
        // Input is frozen with the drop itself, but the cloth is counted only when the throw
        // begins, so the new number must not be in the log yet.
        EXPECT_FALSE(h.logged("cloth_goes_machine=" + std::to_string(n)));
        s.stepUntil(dropped, 0.25f);
        EXPECT_TRUE(h.logged("cloth_goes_machine=" + std::to_string(n)));
        EXPECT_EQ(v->cloth_goes_machine, n);
        EXPECT_EQ(v->selected_cloth, 100);
        EXPECT_EQ(v->character_hand->getFileName(), "Cloth_wash_moving_hand_21.png");
        // A touch while the character throws is lost.
        if (n < 5) {
            const int next = blueClothes[n];
            s.tap(v->image_cloths_inbasket[next]);
            EXPECT_FALSE(v->cloth_taken[next]);
        }
        s.stepUntil(dropped, 0.95f);
        EXPECT_FALSE(v->image_cloths_inmachine[k]->isVisible());
        s.stepUntil(dropped, 1.05f);
        EXPECT_TRUE(v->image_cloths_inmachine[k]->isVisible());
        EXPECT_FALSE(v->image_drag_cloth[k]->isVisible());
        s.stepUntil(dropped, 1.35f);
        EXPECT_FALSE(inputOn());
        s.stepUntil(dropped, 1.45f);
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(v->character_hand->getFileName(), "Cloth_wash_moving_hand_1.png");
        EXPECT_EQ(v->character_face->getFileName(), "Clowth_wash_face_1.png");
        if (n < 5) {
            EXPECT_TRUE(inState(v, {.bucket_cloth_enable = true, .sorted_count = 10, .cloth_goes_machine = n}));
            EXPECT_EQ(s.pointersShown(), Pointers({3}));
        }
    }
    // One count line for each cloth: the taps made during the throws added none.
    EXPECT_EQ(h.countLogged("cloth_goes_machine="), 5);
    // The flags add up instead of replacing each other: bucket_cloth_enable stays set when
    // powder_enable joins it, and liquid_enable later joins both.
    EXPECT_TRUE(inState(v, {.bucket_cloth_enable = true, .sorted_count = 10, .cloth_goes_machine = 5,
                            .powder_enable = true}));
    // Two rewards so far, one for the sorting and one for the loading.
    EXPECT_EQ(glitters(), 2);
    EXPECT_EQ(praises(), 2);
    EXPECT_EQ(s.pointersShown(), Pointers({5}));
    h.stepSeconds(1.0f);
    EXPECT_EQ(s.pointersShown(), Pointers({5})); // the basket pointer is gone for good

    // ---- powder
    s.carry(v->powder, v->machine_target, [&] {
        EXPECT_TRUE(v->powder_dragging);
        EXPECT_EQ(s.pointersShown(), Pointers({4}));
        EXPECT_FALSE(v->powder->isVisible());
    });
    const uint64_t poured = h.frame();
    // The drop opens the liquid stage at once, yet pointer 6 shows only between 1.75 and 1.85 s.
    // powder_dragging is left out of the list and so must be false again.
    EXPECT_TRUE(inState(v, {.bucket_cloth_enable = true, .sorted_count = 10, .cloth_goes_machine = 5,
                            .powder_enable = true, .liquid_enable = true}));
    EXPECT_FALSE(v->powder_drag->isVisible());
    EXPECT_FALSE(inputOn());
    s.stepUntil(poured, 0.1f);
    EXPECT_EQ(v->character_hand->getFileName(), "Cloth_wash_hand_powder_0.png");
    // Input is back by 1.3 s, before the next pointer appears.
    s.stepUntil(poured, 1.3f);
    EXPECT_TRUE(inputOn());
    s.stepUntil(poured, 1.75f);
    EXPECT_EQ(s.pointersShown(), Pointers({}));
    s.stepUntil(poured, 1.85f);
    EXPECT_EQ(s.pointersShown(), Pointers({6}));
    EXPECT_EQ(v->character_hand->getFileName(), "Cloth_wash_moving_hand_1.png");
    // Used up: the powder spot does nothing any more.
    s.tap(s.viewOfDesign(109, 373));
    EXPECT_FALSE(v->powder_dragging);
    EXPECT_FALSE(v->powder->isVisible());

    // ---- liquid
    s.carry(v->liquid, v->machine_target, [&] { EXPECT_TRUE(v->liquid_dragging); });
    // Unlike the powder, the liquid opens no flag for a next stage; liquid_done records that it is
    // in, and the door is tapped after that.
    const uint64_t liquid = h.frame();
    EXPECT_TRUE(v->liquid_done);
    EXPECT_FALSE(v->liquid_dragging);
    EXPECT_FALSE(v->liquid->isVisible());
    s.stepUntil(liquid, 0.3f);
    EXPECT_EQ(v->character_hand->getFileName(), "Cloth_wash_hand_lequid_2.png");
    s.stepUntil(liquid, 1.85f);
    // The pointer numbers do not follow the order of the stages: 8 comes before the door is closed
    // and 7 after it.
    EXPECT_EQ(s.pointersShown(), Pointers({8}));
    s.tap(s.viewOfDesign(115, 550));
    EXPECT_FALSE(v->liquid_dragging);

    // ---- the door
    s.tap(v->door_open);
    EXPECT_TRUE(v->door_closed);
    EXPECT_FALSE(v->door_open->isVisible());
    EXPECT_TRUE(v->door_close->isVisible());
    EXPECT_EQ(s.pointersShown(), Pointers({7}));

    // ---- start: the wash timeline
    Level_no = 3; // the end of the wash sets 2 whatever it held
    // The checks below use the difference from this number, so full ads asked for earlier do not
    // matter.
    const int adsBefore = h.host().count("AppLovin_FullAd");
    // Press and release are sent apart so that the frame noted as started is the one right after
    // the press. The wash timeline below is counted from it with margins of only 0.05 s.
    h.touchDown(s.viewOf(v->start_button).x, s.viewOf(v->start_button).y);
    h.step();
    const uint64_t started = h.frame();
    h.touchUp(s.viewOf(v->start_button).x, s.viewOf(v->start_button).y);
    EXPECT_EQ(v->start_button->getFileName(), "Machine_off_btn.png");
    EXPECT_TRUE(v->machine_inside->isVisible());
    EXPECT_EQ(s.pointersShown(), Pointers({}));
    s.stepUntil(started, 0.55f);
    EXPECT_FLOAT_EQ(v->clock_layer->getScaleX(), 1.0f);
    s.stepUntil(started, 0.95f);
    EXPECT_EQ(h.audio().countEffect("Stopwatch1.wav"), 0);
    s.stepUntil(started, 1.05f);
    EXPECT_EQ(h.audio().countEffect("Stopwatch1.wav"), 1);
    // Only the cream sound loops. The stopwatch is not in this list although it is playing, which
    // is why its stop is checked by its own id further down.
    EXPECT_EQ(loopingEffects(h.audio()), std::vector<std::string>({"Cream_playing.mp3"}));
    s.stepUntil(started, 4.05f);
    // fmod keeps the sign of its first argument, so two full turns are added first. A rotation of
    // -90 gives 630 and then 270, the same as a rotation of 270.
    EXPECT_NEAR(std::fmod(v->clock_hand->getRotation() + 720.0f, 360.0f), 270.0f, 0.01f);
    s.stepUntil(started, 5.45f);
    // Together with the checks at 5.55 s this puts the end of the wash at about 5.5 s: level,
    // panel, ad, sounds and the machine's movement all change within that tenth of a second.
    EXPECT_EQ(Level_no, 3);
    EXPECT_FALSE(setting_clothwash->is_panel_open);
    EXPECT_GT(v->machine->getNumberOfRunningActions(), 0u);
    s.stepUntil(started, 5.55f);
    EXPECT_EQ(Level_no, 2);
    EXPECT_TRUE(setting_clothwash->is_panel_open);
    EXPECT_EQ(h.host().count("AppLovin_FullAd"), adsBefore + 1);
    EXPECT_EQ(stopsOf(idOf("Cream_playing.mp3")), 1);
    EXPECT_EQ(stopsOf(idOf("Stopwatch1.wav")), 1);
    EXPECT_TRUE(loopingEffects(h.audio()).empty());
    EXPECT_EQ(v->machine->getNumberOfRunningActions(), 0u);
    s.stepUntil(started, 5.95f);
    // The wash is over at 5.5 s, but the clock and the machine's inside go away only about half a
    // second later.
    EXPECT_TRUE(v->machine_inside->isVisible());
    s.stepUntil(started, 6.05f);
    EXPECT_EQ(v->clock_layer->getScaleX(), 0.0f);
    EXPECT_FALSE(v->machine_inside->isVisible());

    // ---- a second start runs the whole cycle again and folds the panel
    h.stepSeconds(1.0f);
    // Nothing has to be loaded or closed again: the state left by the first wash is enough to
    // start another.
    s.tap(v->start_button);
    const uint64_t again = h.frame();
    EXPECT_TRUE(v->machine_inside->isVisible());
    s.stepUntil(again, 1.1f);
    EXPECT_EQ(h.audio().countEffect("Cream_playing.mp3"), 2);
    s.stepUntil(again, 5.6f);
    // The end of a wash flips the panel instead of opening it: the first wash left it open, so the
    // second one closes it.
    EXPECT_FALSE(setting_clothwash->is_panel_open);
    EXPECT_EQ(h.host().count("AppLovin_FullAd"), adsBefore + 2);
    EXPECT_EQ(Level_no, 2);
    EXPECT_TRUE(loopingEffects(h.audio()).empty());
    EXPECT_EQ(glitters(), 2); // never at the end of a wash
    // The counter started at 1, so the difference of one shows that each release of the whole play
    // was logged once, whatever stage it fell in.
    EXPECT_EQ(releases(), v->touch_log_count - 1);
}

TEST_F(WashingPlayTest, BackKeyGoesToTheLevelScreen) { gametest::expectBackKeyLeadsToTheLevelScreen(h); }

} // namespace
