/*
 * Celebrates a finished step with sound, particles and a spoken praise. playReward silences
 * running effects, starts the sparkle and the burst, then lets a random number pick the voice. One
 * table feeds both that pick and the list of distinct voice files.
 */
#include "Classes/Reward.h"

#include <algorithm>

#include "Classes/Sound.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/Audio.h"
#include "engine/services/Random.h"

namespace {

// By r mod 7 + 1, from 1 to 7.
constexpr const char* praiseVoices[] = {
    "I like it.mp3", "Cool!.mp3", "Fantastic!.mp3", "Perfect.mp3", "Fantastic!.mp3", "nice.mp3", "Fantastic!.mp3",
};

} // namespace

// The remainder keeps every r inside the table: 9 gives index 2, "Fantastic!.mp3".
const char* praiseVoice(uint32_t r) { return praiseVoices[r % 7]; }

std::vector<std::string> praiseVoiceFiles()
{
    std::vector<std::string> files;
    for (const char* voice : praiseVoices) {
        // Compares text, so the thrice-listed "Fantastic!.mp3" goes in once, at its first place.
        if (std::find(files.begin(), files.end(), voice) == files.end()) files.emplace_back(voice);
    }
    return files;
}

eng::ParticleSystem* playReward(eng::Layer* screen, const RewardBurst& burst)
{
    auto& director = eng::Director::getInstance();
    auto& audio = director.getAudio();
    audio.stopAllEffects();
    playSound("spa_glitter.mp3");

    auto effect = eng::ParticleSystem::create(burst.particleFile);
    effect->setScale(burst.scale.x, burst.scale.y);
    effect->setPosition(burst.position);
    screen->addChild(effect, burst.z);

    // Has to come before the praise starts, or it would silence that too.
    if (burst.cutSparkle)
        audio.stopAllEffects();
    playSound(praiseVoice(director.getRandom().next()));
    return effect;
}
