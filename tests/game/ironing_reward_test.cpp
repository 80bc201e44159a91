// The reward for every smooth cloth: the sparkle cut short, the burst and one praise voice
// chosen by r mod 7 + 1 from the engine's random source, over many played clothes.
#include <map>

#include "IroningPlay.h"
#include "engine/scene/ParticleSystem.h"

using namespace ironing_test;

namespace {

struct Heard {
    std::string voice;
    std::string expected;
    std::vector<std::string> sequence; // the sound calls of the finishing tap
};

// Plays one cloth up to its third tap and returns what that tap made heard.
Heard finishCloth(IroningScreen& s)
{
    s.stepUntil(s.layOnBoard(), 2.0f);
    s.tapBoardCloth();
    s.tapBoardCloth();
    const Vec2 p = s.viewOf(s.boardCloth());
    s.h.touchDown(p.x, p.y);
    s.h.step();
    // The voice is drawn when the release arrives.
    const gametest::RewardHeard release = gametest::hearReward(s.h, [&] {
        s.h.touchUp(p.x, p.y);
        s.h.step();
    });

    Heard heard;
    heard.expected = release.expectedVoice;
    for (const eng::AudioCall& c : release.calls) {
        heard.sequence.push_back(c.name == "playEffect" ? c.file : c.name);
        if (c.name == "playEffect") {
            if (heard.sequence.size() == 4)
                heard.voice = c.file;
            EXPECT_FALSE(c.loop);
            EXPECT_FLOAT_EQ(c.pitch, 1.0f);
            EXPECT_FLOAT_EQ(c.pan, 0.0f);
            EXPECT_FLOAT_EQ(c.gain, 1.0f);
        }
    }
    s.h.stepSeconds(0.5f);
    return heard;
}

TEST(IroningReward, EverySmoothClothIsPraisedByTheRandomNumber)
{
    for (uint64_t seed : gametest::rewardSeeds) {
        SCOPED_TRACE(seed);
        IroningScreen s(gametest::seeded(seed));
        std::map<std::string, int> count;
        constexpr int screens = 40;
        for (int round = 0; round < screens; ++round) {
            if (round > 0) {
                eng::Director::getInstance().replaceScene(Ironing_view::createScene());
                s.h.step(2);
                s.view = gametest::runningScreen<Ironing_view>();
                ASSERT_NE(s.view, nullptr);
            }
            for (int k = 1; k <= 5; ++k) {
                const Heard heard = finishCloth(s);
                std::vector<std::string> expected = {"stopAllEffects", "spa_glitter.mp3", "stopAllEffects",
                                                     heard.expected};
                if (k == 5)
                    expected.push_back("Tap sound.mp3"); // the settings panel toggled at the end
                ASSERT_EQ(heard.sequence, expected) << "round " << round << " cloth " << k;
                ++count[heard.voice];
            }
            ASSERT_EQ(s.view->cloth_no, 6);
        }
        // Every voice heard, "Fantastic!" about three times as often as each of the other four.
        int total = 0;
        for (const auto& [voice, n] : count)
            total += n;
        EXPECT_EQ(total, 5 * screens);
        for (const char* other : {"I like it.mp3", "Cool!.mp3", "Perfect.mp3", "nice.mp3"})
            EXPECT_GT(count[other], 0) << other;
        gametest::expectFantasticAboutThreeTimesAsOften(count);
    }
}

TEST(IroningReward, BurstsStayOnTheScreenOverTheBoard)
{
    IroningScreen s;
    s.ironCloth();
    eng::ParticleSystem* first = s.view->particle_effect;
    ASSERT_NE(first, nullptr);
    s.ironCloth();
    ASSERT_NE(s.view->particle_effect, first);
    s.h.stepSeconds(10.0f);
    for (eng::ParticleSystem* burst : {first, s.view->particle_effect}) {
        EXPECT_EQ(burst->getParent(), s.view);
        EXPECT_EQ(burst->getLocalZOrder(), 1000);
        EXPECT_TRUE(at(burst, {370, 310}));
        EXPECT_FLOAT_EQ(burst->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(burst->getScaleY(), 1.0f);
    }
}

} // namespace
