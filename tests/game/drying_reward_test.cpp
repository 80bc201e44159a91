// The drying screen's reward and its end: the sparkle cut short by the praise voice chosen by
// r mod 7 + 1, the firework burst at the centre, and the settings panel pressed from code after
// the last cloth, which folds a panel the child had opened.
#include "DryingPlay.h"
#include "engine/scene/ParticleSystem.h"

using namespace drying_test;

namespace {

TEST(DryingReward, SparkleIsCutShortByThePraise)
{
    DryingScreen s;
    // The voice is drawn by chance, so one pass proves little; fourteen passes, twice the seven
    // voices, make a wrong mapping likely to show. reward.expectedVoice belongs to its own pass.
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const gametest::RewardHeard reward = gametest::hearReward(s.h, [&] { s.view->partice(1.0f); });
        const auto& calls = reward.calls;
        // Must stop the test here, since the lines below read indices 0 to 3.
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0].name, "stopAllEffects");
        EXPECT_EQ(calls[1].file, "spa_glitter.mp3");
        EXPECT_EQ(calls[2].name, "stopAllEffects");
        EXPECT_EQ(calls[3].file, reward.expectedVoice);
        // Indices 1 and 3 are the two sounds played; 0 and 2 are stops.
        for (int c : {1, 3}) {
            EXPECT_FALSE(calls[c].loop);
            EXPECT_FLOAT_EQ(calls[c].pitch, 1.0f);
            EXPECT_FLOAT_EQ(calls[c].pan, 0.0f);
            EXPECT_FLOAT_EQ(calls[c].gain, 1.0f);
        }
    }
}

TEST(DryingReward, FireworkBurstsAtTheCentreAndStays)
{
    eng::testing::Headless::Options options;
    options.frame = {480, 320};
    DryingScreen s(options);
    s.view->partice(1.0f);
    // Kept aside because the second call puts another system into particle_effect.
    eng::ParticleSystem* first = s.view->particle_effect;
    s.view->partice(1.0f);
    ASSERT_NE(first, s.view->particle_effect);
    const auto yanhua = eng::ParticleSystem::create("yanhua.plist");
    EXPECT_EQ(first->getConfig().textureFileName, yanhua->getConfig().textureFileName);
    EXPECT_EQ(first->getConfig().maxParticles, yanhua->getConfig().maxParticles);
    // After ten seconds the first burst must still hang on the view, so neither time nor the
    // second reward removes it.
    s.h.stepSeconds(10.0f);
    EXPECT_EQ(first->getParent(), s.view);
    EXPECT_EQ(s.view->particle_effect->getLocalZOrder(), 1000);
    EXPECT_TRUE(near(s.view->particle_effect->getPosition(), {240, 160}));
    // On 480 x 320 the factors differ, 0.46875 across and about 0.4167 up, so swapped axes would
    // fail.
    EXPECT_FLOAT_EQ(s.view->particle_effect->getScaleX(), 480.0f / 1024);
    EXPECT_FLOAT_EQ(s.view->particle_effect->getScaleY(), 320.0f / 768);
}

TEST(DryingEnd, LastClothFoldsAPanelTheChildHadOpened)
{
    DryingScreen s;
    s.hangAllAndDry();
    for (int k = 1; k <= 4; ++k) {
        s.takeDown(k);
        s.h.stepSeconds(3.1f);
    }
    s.h.tapNode(setting_Dry->setting_btn);
    s.h.stepSeconds(1.5f);
    ASSERT_TRUE(setting_Dry->is_panel_open);
    // Both counts are taken after the opening tap, so the + 1 below belongs to the press made from
    // code.
    const int taps = s.h.audio().countEffect("Tap sound.mp3");
    const int ads = s.h.host().count("AppLovin_FullAd");

    const uint64_t down = s.takeDown(5);
    EXPECT_EQ(Level_no, 3);
    // Timed from the frame takeDown returned, not from the checks in between.
    s.stepUntil(down, 1.05f);
    EXPECT_FALSE(setting_Dry->is_panel_open);
    EXPECT_EQ(s.h.audio().countEffect("Tap sound.mp3"), taps + 1);
    EXPECT_EQ(s.h.host().count("AppLovin_FullAd"), ads + 1);
}

} // namespace
