// A whole play of the ironing activity, cloth by cloth as a child would do it, checking the
// state of the activity, what the child sees (pointers, clothes, the girl, the irons), what is
// heard, what is logged and what the host is asked for.
#include <cmath>

#include "IroningPlay.h"
#include "engine/scene/ParticleSystem.h"

using namespace ironing_test;

namespace {

constexpr Vec2 rackPlaces[] = {{}, {672, 571}, {729, 533}, {776, 579}, {863, 572}, {952, 544}};
constexpr Vec2 onBoard = {409, 154};
constexpr Vec2 slidTowardsTheChild = {159, 154};

std::string stagePicture(int cloth, int stage)
{
    return "Ironing_Cloth_" + std::to_string(cloth) + "_" + std::to_string(stage) + ".png";
}

// What the girl shows: ironing with the iron on the board, or resting with the iron at the right.
::testing::AssertionResult girlIroning(const Ironing_view* v, bool ironing)
{
    const bool shown[] = {v->character_hand->isVisible(), v->character_hand_2->isVisible(), v->iron_hand->isVisible(),
                          v->iron_down->isVisible(), v->iron_up->isVisible()};
    const bool expected[] = {!ironing, ironing, ironing, ironing, !ironing};
    if (std::equal(std::begin(shown), std::end(shown), std::begin(expected)))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "hand, hand_2, iron_hand, iron_down, iron_up shown:";
    for (bool b : shown)
        failure << ' ' << b;
    return failure;
}

class IroningPlayTest : public gametest::ActivityTest<IroningScreen> {
protected:

    int presses() { return h.audio().countEffect("Button_press.m4a"); }
    int glitters() { return h.audio().countEffect("spa_glitter.mp3"); }
};

TEST_F(IroningPlayTest, FiveClothesFromTheShelfToSmooth)
{
    EXPECT_TRUE(inState(v, waiting(1)));
    EXPECT_EQ(s.pointersShown(), Pointers({1}));
    EXPECT_TRUE(girlIroning(v, false));

    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("cloth " + std::to_string(k));
        // hand_pointer_1 stands 50 further right for every cloth done, bobbing 30 to the left.
        const float pointerX = 600.0f + 50.0f * (k - 1);
        EXPECT_NEAR(v->hand_pointer_1->getPositionX(), pointerX - 15, 15.01f);
        EXPECT_FLOAT_EQ(v->hand_pointer_1->getPositionY(), 600);

        // Only the current cloth's waiting picture reacts.
        if (k < 5) {
            const int pressesBefore = presses();
            s.carry(s.viewOfPartNotCovering(v->image_thumb_cloth[k + 1], v->image_thumb_cloth[k]),
                    s.viewOf(v->iron_down));
            EXPECT_TRUE(inState(v, waiting(k)));
            EXPECT_EQ(presses(), pressesBefore);
            EXPECT_TRUE(v->image_thumb_cloth[k + 1]->isVisible());
            EXPECT_EQ(s.pointersShown(), Pointers({1}));
        }
        for (int later = k; later <= 5; ++later)
            EXPECT_TRUE(v->image_thumb_cloth[later]->isVisible()) << later;

        // ---- picked and carried to the iron
        const int pressesBefore = presses();
        float pointerBeforeDrop = 0;
        s.carry(s.viewOf(v->image_thumb_cloth[k]), s.viewOf(v->iron_down), [&] {
            EXPECT_TRUE(inState(v, dragging(k)));
            EXPECT_EQ(s.pointersShown(), Pointers({2}));
            EXPECT_FALSE(v->image_thumb_cloth[k]->isVisible());
            EXPECT_TRUE(v->image_drag_cloth[k]->isVisible());
            EXPECT_TRUE(at(v->image_drag_cloth[k], v->iron_down->getPosition(), 2.0f));
            pointerBeforeDrop = v->hand_pointer_1->getPositionX();
        });
        const uint64_t dropped = h.frame();
        EXPECT_EQ(presses(), pressesBefore + 1);

        // ---- the girl irons for 2.0 s with input off
        EXPECT_TRUE(inState(v, ironing(k)));
        EXPECT_NEAR(v->hand_pointer_1->getPositionX() - pointerBeforeDrop, 50.0f, 1.01f);
        EXPECT_EQ(s.pointersShown(), Pointers({}));
        EXPECT_FALSE(v->image_thumb_cloth[k]->isVisible());
        EXPECT_FALSE(v->image_drag_cloth[k]->isVisible());
        EXPECT_EQ(v->character_face->getFileName(), "Ironing_face_2.png");
        h.step();
        EXPECT_TRUE(girlIroning(v, true));
        EXPECT_TRUE(v->image_table_cloth[k]->isVisible());
        EXPECT_EQ(v->image_table_cloth[k]->getFileName(), stagePicture(k, 1));
        EXPECT_TRUE(at(v->image_table_cloth[k], onBoard));
        s.stepUntil(dropped, 1.98f);
        EXPECT_TRUE(inState(v, ironing(k)));
        EXPECT_TRUE(girlIroning(v, true));
        EXPECT_EQ(v->character_face->getFileName(), "Ironing_face_2.png");
        EXPECT_TRUE(at(v->image_table_cloth[k], onBoard));

        // ---- then the cloth slides towards the child, who may tap it
        s.stepUntil(dropped, 2.0f);
        EXPECT_TRUE(inState(v, tapping(k, 1)));
        EXPECT_TRUE(girlIroning(v, false));
        s.stepUntil(dropped, 2.25f);
        EXPECT_LT(v->image_table_cloth[k]->getPositionX(), onBoard.x - 50);
        EXPECT_GT(v->image_table_cloth[k]->getPositionX(), slidTowardsTheChild.x + 50);
        s.stepUntil(dropped, 2.5f);
        EXPECT_TRUE(at(v->image_table_cloth[k], slidTowardsTheChild));
        s.stepUntil(dropped, 2.98f);
        EXPECT_EQ(s.pointersShown(), Pointers({}));
        s.stepUntil(dropped, 3.0f);
        EXPECT_EQ(s.pointersShown(), Pointers({3}));

        // ---- three counted taps, each showing the next stage and locking input for 0.5 s
        for (int stage = 2; stage <= 3; ++stage) {
            SCOPED_TRACE("stage " + std::to_string(stage));
            s.tap(v->image_table_cloth[k]);
            const uint64_t tapped = h.frame(); // the tap counts on release
            State locked = tapping(k, stage);
            locked.input = false;
            EXPECT_TRUE(inState(v, locked));
            EXPECT_EQ(v->image_table_cloth[k]->getFileName(), stagePicture(k, stage));
            EXPECT_TRUE(v->image_table_cloth[k]->isVisible());
            EXPECT_EQ(s.pointersShown(), Pointers({3}));
            s.stepUntil(tapped, 0.48f);
            EXPECT_FALSE(inputOn());
            s.stepUntil(tapped, 0.5f);
            EXPECT_TRUE(inState(v, tapping(k, stage)));
            EXPECT_EQ(s.pointersShown(), Pointers({3}));
        }
        EXPECT_EQ(glitters(), k - 1);

        // ---- the third tap finishes the cloth with the reward
        s.tap(v->image_table_cloth[k]);
        const uint64_t finished = h.frame();
        EXPECT_EQ(glitters(), k);
        EXPECT_EQ(s.praisesHeard(), k);
        ASSERT_NE(v->particle_effect, nullptr);
        EXPECT_EQ(v->particle_effect->getParent(), v);
        EXPECT_EQ(v->particle_effect->getLocalZOrder(), 1000);
        EXPECT_TRUE(at(v->particle_effect, {370, 310}));
        EXPECT_FALSE(v->image_table_cloth[k]->isVisible());
        EXPECT_FALSE(inputOn());
        if (k < 5) {
            State next = waiting(k + 1);
            next.input = false;
            EXPECT_TRUE(inState(v, next));
        }
        h.step(); // hand_pointer_3 hides from the next frame on
        EXPECT_EQ(s.pointersShown(), k < 5 ? Pointers({1}) : Pointers({}));
        s.stepUntil(finished, 0.48f);
        EXPECT_FALSE(inputOn());
        s.stepUntil(finished, 0.5f);
        EXPECT_TRUE(inputOn());
        // The pending show of hand_pointer_3 is overtaken by its second hide.
        h.step();
        EXPECT_EQ(s.pointersShown(), k < 5 ? Pointers({1}) : Pointers({}));
        h.stepSeconds(1.0f);
        EXPECT_EQ(s.pointersShown(), k < 5 ? Pointers({1}) : Pointers({}));
    }

    // ---- complete
    EXPECT_TRUE(inState(v, complete()));
    EXPECT_TRUE(v->complete_girl->isVisible());
    EXPECT_FALSE(v->character_layer->isVisible());
    EXPECT_FALSE(gametest::isShown(v->character_face));
    EXPECT_FALSE(gametest::isShown(v->character_body));
    EXPECT_FALSE(v->iron_hand->isVisible());
    EXPECT_FALSE(v->iron_down->isVisible());
    EXPECT_EQ(h.host().count("moreGames"), 1);
    ASSERT_NE(setting_Ironing, nullptr);
    EXPECT_TRUE(setting_Ironing->is_panel_open);

    // Nothing is left to pick or to tap; the release is still logged.
    const int logged = h.countLogged("image_thumb_cloth[");
    s.tap(s.viewOfPoint(159, 154));
    s.carry(s.viewOf(v->image_thumb_cloth[5]), s.viewOf(v->iron_down));
    s.tap(s.viewOfPoint(850, 300));
    EXPECT_TRUE(inState(v, complete()));
    EXPECT_EQ(glitters(), 5);
    EXPECT_EQ(presses(), 5);
    EXPECT_EQ(h.countLogged("image_thumb_cloth["), logged + 3);
    EXPECT_TRUE(h.logged("image_thumb_cloth[" + std::to_string(v->touch_log_count - 1) +
                         "]->setPosition(Vec2(POSX*850,POSY*300));"));
    EXPECT_EQ(h.countLogged("image_thumb_cloth["), v->touch_log_count - 1);
    EXPECT_EQ(h.host().count("moreGames"), 1);
    EXPECT_FALSE(h.logged("warning:")) << "every picture and particle file of the play is there";
}

// The end toggles the settings panel: it opens a folded panel and folds an open one.
TEST_F(IroningPlayTest, TheEndTogglesTheSettingsPanelWhicheverWayItStands)
{
    ASSERT_NE(setting_Ironing, nullptr);
    s.tap(setting_Ironing->setting_btn);
    h.stepSeconds(1.5f);
    ASSERT_TRUE(setting_Ironing->is_panel_open);
    for (int k = 1; k <= 5; ++k)
        s.ironCloth();
    EXPECT_TRUE(inState(v, complete()));
    EXPECT_FALSE(setting_Ironing->is_panel_open);
    EXPECT_EQ(h.host().count("moreGames"), 1);
}

TEST_F(IroningPlayTest, TheFaceBlinksAndLooksAtTheIronWhileSheIrons)
{
    // 0.2 s a frame: face 1 eight times, face 3 twice, face 1 six times, again and again.
    auto expectedFace = [](float sinceStart) {
        const int frame = static_cast<int>(std::floor(sinceStart / 0.2f + 1e-3f)) % 16;
        return frame >= 8 && frame < 10 ? "Ironing_face_3.png" : "Ironing_face_1.png";
    };
    const uint64_t built = h.frame() - 1;
    for (float t : {0.1f, 1.5f, 1.7f, 1.9f, 2.1f, 3.3f, 4.9f, 5.1f}) {
        SCOPED_TRACE(t);
        s.stepUntil(built, t);
        EXPECT_EQ(v->character_face->getFileName(), expectedFace(t));
    }

    const uint64_t dropped = s.layOnBoard();
    for (float t : {0.1f, 1.7f, 1.95f}) {
        s.stepUntil(dropped, t);
        EXPECT_EQ(v->character_face->getFileName(), "Ironing_face_2.png") << t;
    }
    for (float t : {2.1f, 3.7f, 3.9f, 4.1f, 5.3f}) {
        SCOPED_TRACE(t);
        s.stepUntil(dropped, t);
        EXPECT_EQ(v->character_face->getFileName(), expectedFace(t - 2.0f));
    }
}

} // namespace
