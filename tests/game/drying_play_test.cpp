// A whole play of the drying activity, step by step as a child would do it: five clothes hung
// (one dropped beside the line, one let go with the finger outside the drop area), the day and
// the night, five clothes taken down in order and a second round, checking the state of the
// play, the character, the pegs, the pointers, the reward, the input lock, the panel, the host
// and, afterwards, the level selection screen.
#include <string>

#include "Classes/Level_Screen.h"
#include "DryingPlay.h"
#include "engine/scene/ParticleSystem.h"

using namespace drying_test;
using eng::Vec2;

namespace {

using Pointers = std::vector<int>;

class DryingPlayTest : public gametest::ActivityTest<DryingScreen> {
protected:

    bool pegsShown(int k) const { return v->cloth_clip[2 * k - 1]->isVisible() && v->cloth_clip[2 * k]->isVisible(); }
    bool pegsHidden(int k) const
    {
        return !v->cloth_clip[2 * k - 1]->isVisible() && !v->cloth_clip[2 * k]->isVisible();
    }
    // Every peg of the line on show or not, by cloth.
    std::vector<int> clothesPegged() const
    {
        std::vector<int> pegged;
        for (int k = 1; k <= 5; ++k)
            if (pegsShown(k))
                pegged.push_back(k);
            else
                EXPECT_TRUE(pegsHidden(k)) << "cloth " << k << " has one peg only";
        return pegged;
    }
    // The character under cloth k, seen from behind, its arm raised.
    void expectStepping(int k)
    {
        EXPECT_TRUE(near(v->character_layer->getPosition(), {characterX[k], -10}));
        EXPECT_EQ(v->character_face->getFileName(), "ClothVivodi_face_back.png");
        EXPECT_FLOAT_EQ(v->character_face->getPositionY(), 496);
        EXPECT_TRUE(v->character_hand_anim->isVisible());
        EXPECT_FALSE(v->character_back_hand->isVisible());
    }
    // The character at rest in side view, at `at`.
    void expectResting(Vec2 at)
    {
        EXPECT_TRUE(near(v->character_layer->getPosition(), at));
        EXPECT_EQ(v->character_face->getFileName(), "ClothVivodi_face_side.png");
        EXPECT_FLOAT_EQ(v->character_face->getPositionY(), 496);
        EXPECT_FALSE(v->character_hand_anim->isVisible());
        EXPECT_TRUE(v->character_back_hand->isVisible());
    }
    // The arm's frames, 0.3 s each, from frame `since`.
    void expectArmFrames(uint64_t since)
    {
        const char* frames[] = {"1", "2", "3", "1", "2", "1"};
        for (int i = 0; i < 6; ++i) {
            s.stepUntil(since, 0.3f * i + 0.15f);
            EXPECT_EQ(v->character_hand_anim->getFileName(),
                      std::string("ClothVivodi__character_hand_anim_") + frames[i] + ".png")
                << "frame " << i;
        }
    }
    // One burst and one voice at 2.5 s after the step of frame `since`, none before; input
    // back at 2.8 s with the character at rest.
    void expectRewardAndRest(uint64_t since)
    {
        const int glitters = s.glitters(), praises = s.praises();
        s.stepUntil(since, 2.45f);
        EXPECT_EQ(s.glitters(), glitters);
        EXPECT_EQ(s.praises(), praises);
        s.stepUntil(since, 2.55f);
        EXPECT_EQ(s.glitters(), glitters + 1);
        EXPECT_EQ(s.praises(), praises + 1);
        ASSERT_NE(v->particle_effect, nullptr);
        EXPECT_EQ(v->particle_effect->getParent(), v);
        EXPECT_EQ(v->particle_effect->getLocalZOrder(), 1000);
        EXPECT_TRUE(near(v->particle_effect->getPosition(), {512, 384}));
        s.stepUntil(since, 2.75f);
        EXPECT_FALSE(inputOn());
        s.stepUntil(since, 2.85f);
        EXPECT_TRUE(inputOn());
        expectResting({480, -10});
    }
};

TEST_F(DryingPlayTest, BuildsTheScreenReadyToHang)
{
    EXPECT_EQ(stateOf(v), State::pick(1));
    EXPECT_EQ(v->touch_log_count, 0);
    EXPECT_EQ(s.pointersShown(), Pointers({1}));
    expectResting({480, -20});
    EXPECT_EQ(clothesPegged(), std::vector<int>());
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(gametest::isShown(v->image_thumb_cloth[k]));
        EXPECT_FALSE(v->image_drag_cloth[k]->isVisible());
        EXPECT_FALSE(v->image_wet_cloth[k]->isVisible());
        EXPECT_EQ(v->image_dry_cloth[k]->getOpacity(), 0);
        EXPECT_TRUE(near(v->image_wet_cloth[k]->getPosition(), wetPlace[k]));
    }
    EXPECT_EQ(v->day_bg->getOpacity(), 255);
    EXPECT_EQ(v->night_bg->getOpacity(), 0);
    EXPECT_FLOAT_EQ(v->moon->getPositionY(), 801); // above the top edge
    EXPECT_FLOAT_EQ(v->sun->getPositionY(), 741);
    EXPECT_EQ(setting_Dry->getParent(), v);
    EXPECT_FALSE(setting_Dry->is_panel_open);
}

TEST_F(DryingPlayTest, WholeActivity)
{
    const Vec2 target = v->drop_target->getPosition();

    // ---- cloth 1 dropped far from the line, in the sky over the basket, goes back into it
    s.hangAt(s.viewOfDesign(250, 330), [&] {
        EXPECT_EQ(stateOf(v), State::drag(1));
        EXPECT_EQ(s.pointersShown(), Pointers({2}));
        EXPECT_FALSE(v->image_thumb_cloth[1]->isVisible());
        EXPECT_TRUE(v->image_drag_cloth[1]->isVisible());
        EXPECT_TRUE(near(v->image_drag_cloth[1]->getPosition(), {250, 330}));
        EXPECT_TRUE(near(v->drag_probe->getPosition(), {250, 330}));
    });
    EXPECT_EQ(stateOf(v), State::pick(1));
    EXPECT_TRUE(v->image_thumb_cloth[1]->isVisible());
    EXPECT_FALSE(v->image_drag_cloth[1]->isVisible());
    EXPECT_EQ(s.pointersShown(), Pointers({1}));
    expectResting({480, -20});
    EXPECT_EQ(s.presses(), 1);
    EXPECT_EQ(s.releases(), 1);
    EXPECT_TRUE(h.logged("image_thumb_cloth[0]->setPosition(Vec2(POSX*250,POSY*330));"));

    // In the hanging phase a tap on the line does nothing.
    s.tap(v->image_wet_cloth[1]);
    EXPECT_EQ(stateOf(v), State::pick(1));
    EXPECT_EQ(s.presses(), 1);

    // ---- five hangs; the first lets go with the finger right of the drop area, where only
    // the probe's rectangle still overlaps it
    const Vec2 besideTheArea = {target.x + v->drop_target->getBoundingBox().size.width / 2 + 50, target.y};
    ASSERT_FALSE(v->drop_target->getBoundingBox().containsPoint(besideTheArea));
    uint64_t dropped = 0;
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const Vec2 at = k == 1 ? besideTheArea : target;
        dropped = s.hangAt(s.viewOfDesign(at.x, at.y), [&] { EXPECT_EQ(stateOf(v), State::drag(k)); });
        EXPECT_EQ(stateOf(v), State::hang(k));
        expectStepping(k);
        EXPECT_TRUE(gametest::isShown(v->image_wet_cloth[k]));
        EXPECT_TRUE(near(v->image_wet_cloth[k]->getPosition(), wetPlace[k])); // wherever it was dropped
        EXPECT_FALSE(v->image_drag_cloth[k]->isVisible());
        EXPECT_FALSE(v->image_thumb_cloth[k]->isVisible());
        EXPECT_EQ(clothesPegged().size(), size_t(k));
        EXPECT_TRUE(pegsShown(k));
        EXPECT_EQ(s.pointersShown(), Pointers({}));

        // A touch in the basket while the character works is lost.
        h.step(10);
        s.tap(s.basket());
        EXPECT_EQ(stateOf(v), State::hang(k));

        expectArmFrames(dropped);
        expectRewardAndRest(dropped);
        if (k < 5) {
            EXPECT_EQ(stateOf(v), State::pick(k + 1));
            s.stepUntil(dropped, 2.95f);
            EXPECT_EQ(s.pointersShown(), Pointers({}));
            s.stepUntil(dropped, 3.05f);
            EXPECT_EQ(s.pointersShown(), Pointers({1}));
            EXPECT_TRUE(near(v->hand_pointer_1->getPosition(), {382, 205}, 30.01f));
        }
    }
    const uint64_t fifthHang = dropped;
    EXPECT_EQ(clothesPegged(), std::vector<int>({1, 2, 3, 4, 5}));
    EXPECT_EQ(s.releases(), 1 + 1 + 5); // the taps while input was off never arrived

    // ---- drying: the take-down phase begins with cloth 1; the basket does nothing any more
    EXPECT_EQ(stateOf(v), State::take(1));
    s.tap(s.basket());
    EXPECT_FALSE(v->cloth_drag);
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(v->image_thumb_cloth[k]->isVisible());
    EXPECT_GT(v->hand_pointer_1->getPositionX(), 100000); // sent out of sight
    s.stepUntil(fifthHang, 10.95f);
    EXPECT_FALSE(v->hand_pointer_3->isVisible());
    s.stepUntil(fifthHang, 11.05f);
    EXPECT_EQ(s.pointersShown(), Pointers({3}));
    EXPECT_FLOAT_EQ(v->hand_pointer_3->getPositionX(), wetPlace[1].x);

    // ---- five take-downs in order; a tap on the wrong cloth first does nothing
    const int ads = h.host().count("AppLovin_FullAd");
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const int presses = s.presses();
        s.takeDown(State::after(k));
        EXPECT_EQ(stateOf(v), State::take(k));
        EXPECT_EQ(s.presses(), presses);

        EXPECT_EQ(Level_no, 0);
        const uint64_t down = s.takeDown(k);
        EXPECT_EQ(stateOf(v), State::down(k));
        EXPECT_EQ(s.presses(), presses + 1);
        expectStepping(k);
        EXPECT_FALSE(v->image_dry_cloth[k]->isVisible());
        EXPECT_TRUE(pegsHidden(k));
        EXPECT_EQ(clothesPegged().size(), size_t(5 - k));
        EXPECT_EQ(s.pointersShown(), Pointers({}));
        // The pointer waits over the next cloth, or out of sight after the last.
        if (k < 5)
            EXPECT_FLOAT_EQ(v->hand_pointer_3->getPositionX(), wetPlace[k + 1].x);
        else
            EXPECT_GT(v->hand_pointer_3->getPositionX(), 100000);
        EXPECT_EQ(Level_no, k == 5 ? 3 : 0);

        s.stepUntil(down, 0.95f);
        EXPECT_FALSE(setting_Dry->is_panel_open);
        EXPECT_EQ(h.host().count("AppLovin_FullAd"), ads);
        s.stepUntil(down, 1.05f);
        EXPECT_EQ(setting_Dry->is_panel_open, k == 5);
        EXPECT_EQ(h.host().count("AppLovin_FullAd"), ads + (k == 5 ? 1 : 0));

        expectRewardAndRest(down);
        EXPECT_EQ(stateOf(v), State::take(State::after(k)));
        s.stepUntil(down, 2.95f);
        EXPECT_FALSE(v->image_thumb_cloth[k]->isVisible());
        s.stepUntil(down, 3.05f);
        EXPECT_TRUE(gametest::isShown(v->image_thumb_cloth[k]));
        EXPECT_EQ(s.pointersShown(), k < 5 ? Pointers({3}) : Pointers({}));
    }
    EXPECT_EQ(clothesPegged(), std::vector<int>());
    EXPECT_EQ(s.glitters(), 10);
    EXPECT_EQ(s.praises(), 10);

    // ---- a second round replays every take-down; the fifth folds the panel and asks again
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const uint64_t down = s.takeDown(k);
        EXPECT_EQ(stateOf(v), State::down(k));
        expectStepping(k);
        s.stepUntil(down, 3.05f);
    }
    EXPECT_EQ(stateOf(v), State::take(1));
    EXPECT_FALSE(setting_Dry->is_panel_open);
    EXPECT_EQ(h.host().count("AppLovin_FullAd"), ads + 2);
    EXPECT_EQ(s.glitters(), 15);
    EXPECT_EQ(s.releases(), v->touch_log_count);

    // ---- afterwards the ironing activity is open on the level selection screen
    h.clearLog();
    h.key(eng::KeyCode::Back);
    h.step();
    EXPECT_TRUE(h.logged("You pressed back button"));
    h.stepSeconds(1.1f);
    ASSERT_NE(gametest::runningScreen<Level_Screen>(), nullptr);
    eng::Sprite* ironing = gametest::findByPicture(gametest::runningScene(), "Ironing_view.png");
    ASSERT_NE(ironing, nullptr);
    EXPECT_EQ(ironing->getOpacity(), 255);
    EXPECT_TRUE(h.logged("LEVEL_NO:-3"));
}

// The day and the night after the fifth hang, as the child sees the sky, the clothes and the
// take-down pointer: one row per moment, in seconds from the hang.
struct SkyMoment {
    float t;
    float raysScale, sunY, moonY;
    int day, night, wet, dry; // opacities
    bool pointer3;
};

constexpr SkyMoment skyMoments[] = {
    {0.5f, 1, 741, 801, 255, 0, 255, 0, false},
    {2.95f, 1, 741, 801, 255, 0, 255, 0, false},
    {4.05f, 0, 741, 801, 255, 0, 255, 0, false},
    {5.55f, 0, 791, 801, 255, 0, 255, 0, false},
    {7.05f, 0, 791, 751, 0, 255, 255, 0, false},
    {11.05f, 1, 741, 801, 255, 0, 0, 255, true},
    {15.0f, 1, 741, 801, 255, 0, 0, 255, true},
};

TEST_F(DryingPlayTest, DayAndNightDryTheClothesInElevenSeconds)
{
    for (int k = 1; k <= 4; ++k)
        s.hangAndWait();
    const uint64_t hung = s.hang();
    EXPECT_EQ(stateOf(v), State::hang(5));
    for (const SkyMoment& m : skyMoments) {
        SCOPED_TRACE(testing::Message() << "at " << m.t << " s");
        s.stepUntil(hung, m.t);
        EXPECT_NEAR(v->sun_rays->getScaleX(), m.raysScale, 0.001f);
        EXPECT_NEAR(v->sun_rays->getScaleY(), m.raysScale, 0.001f);
        EXPECT_NEAR(v->sun->getPositionY(), m.sunY, 0.01f);
        EXPECT_NEAR(v->moon->getPositionY(), m.moonY, 0.01f);
        EXPECT_EQ(v->day_bg->getOpacity(), m.day);
        EXPECT_EQ(v->night_bg->getOpacity(), m.night);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_EQ(v->image_wet_cloth[k]->getOpacity(), m.wet) << "cloth " << k;
            EXPECT_EQ(v->image_dry_cloth[k]->getOpacity(), m.dry) << "cloth " << k;
        }
        EXPECT_EQ(v->hand_pointer_3->isVisible(), m.pointer3);
    }
    EXPECT_EQ(stateOf(v), State::take(1));
}

TEST_F(DryingPlayTest, ClothOneComesDownDuringTheNight)
{
    for (int k = 1; k <= 4; ++k)
        s.hangAndWait();
    const uint64_t hung = s.hang();
    s.stepUntil(hung, 2.75f);
    s.takeDown(1); // lost: input is still off
    EXPECT_EQ(stateOf(v), State::hang(5));
    s.stepUntil(hung, 2.85f);
    EXPECT_EQ(stateOf(v), State::take(1));

    const uint64_t down = s.takeDown(1);
    EXPECT_EQ(stateOf(v), State::down(1));
    expectStepping(1);
    EXPECT_FALSE(v->image_dry_cloth[1]->isVisible());
    EXPECT_TRUE(pegsHidden(1));
    expectRewardAndRest(down);
    s.stepUntil(down, 3.05f);
    EXPECT_TRUE(gametest::isShown(v->image_thumb_cloth[1]));

    // The cloth is in the basket only: neither its wet nor its dry picture hangs on the line,
    // through the night and after the clothes have dried, while the others hang on.
    EXPECT_FALSE(gametest::isShown(v->image_wet_cloth[1]));
    for (float t : {4.0f, 7.0f, 9.95f, 10.5f, 11.05f}) {
        s.stepUntil(hung, t);
        SCOPED_TRACE(t);
        EXPECT_FALSE(gametest::isShown(v->image_wet_cloth[1]));
        EXPECT_FALSE(gametest::isShown(v->image_dry_cloth[1]));
        EXPECT_TRUE(gametest::isShown(v->image_thumb_cloth[1]));
        EXPECT_TRUE(gametest::isShown(v->image_wet_cloth[2]) || gametest::isShown(v->image_dry_cloth[2]));
    }
    EXPECT_TRUE(gametest::isShown(v->image_dry_cloth[2]));
    EXPECT_EQ(stateOf(v), State::take(2));

    // Cloth 2 is next.
    s.takeDown(2);
    EXPECT_EQ(stateOf(v), State::down(2));
}

TEST_F(DryingPlayTest, BackKeyGoesToTheLevelScreenAtOnce) { gametest::expectBackKeyLeadsToTheLevelScreen(h); }

} // namespace
