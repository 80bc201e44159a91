// The washing screen's reward: the sparkle, the star burst and one praise voice chosen by
// r mod 7 + 1 from the engine's random source.
#include <map>

#include "WashingPlay.h"
#include "engine/scene/ParticleSystem.h"

using namespace washing_test;

namespace {

// Walks the whole recording and keeps the last file played, or an empty string if there was none.
// Right after a reward that is the voice, since the glitter is played before it.
std::string lastEffect(const eng::RecordingAudio& audio)
{
    std::string last;
    for (const auto& c : audio.calls())
        if (c.name == "playEffect")
            last = c.file;
    return last;
}

TEST(WashingReward, PraiseVoiceFollowsTheRandomNumber)
{
    for (uint64_t seed : gametest::rewardSeeds) {
        SCOPED_TRACE(seed);
        WashingScreen s(gametest::seeded(seed));
        std::map<std::string, int> heard;
        // 700 draws give each of the seven remainders about 100 hits, enough to tell a voice heard
        // three times as often from chance.
        constexpr int rewards = 700;
        for (int i = 0; i < rewards; ++i) {
            const gametest::RewardHeard reward = gametest::hearReward(s.h, [&] { s.view->partice(1.0f); });
            const auto& calls = reward.calls;
            // The size is asserted before the calls are indexed. Their order matters too: stopping
            // all effects after the glitter or the voice would silence them.
            ASSERT_EQ(calls.size(), 3u);
            EXPECT_EQ(calls[0].name, "stopAllEffects");
            EXPECT_EQ(calls[1].file, "spa_glitter.mp3");
            EXPECT_EQ(calls[2].file, reward.expectedVoice);
            EXPECT_FALSE(calls[2].loop);
            ++heard[lastEffect(s.h.audio())];
        }
        gametest::expectFantasticAboutThreeTimesAsOften(heard);
    }
}

TEST(WashingReward, BurstStaysOnTheScreen)
{
    WashingScreen s;
    s.view->partice(1.0f);
    eng::ParticleSystem* first = s.view->particle_effect;
    // The second burst takes over particle_effect, so the first can be followed only through the
    // pointer saved above.
    s.view->partice(1.0f);
    ASSERT_NE(first, s.view->particle_effect);
    s.h.stepSeconds(10.0f); // long after the stars have gone out
    EXPECT_EQ(first->getParent(), s.view);
    EXPECT_EQ(s.view->particle_effect->getParent(), s.view);
    EXPECT_EQ(s.view->particle_effect->getLocalZOrder(), 100);
    EXPECT_EQ(s.view->particle_effect->getPosition(), eng::Vec2(512, 384));
}

} // namespace
