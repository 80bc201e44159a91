#pragma once
// The reward marks every activity's big steps with a sparkle sound, a particle burst on the
// screen layer and one spoken praise. A random number chooses the praise, so that "Fantastic!"
// comes about three times as often as each of the other four voices.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Layer;
class ParticleSystem;
}

struct RewardBurst {
    const char* particleFile;
    eng::Vec2 position; // in the screen layer, window units
    eng::Vec2 scale;
    int z;
    bool cutSparkle; // stop every effect again right after the sparkle starts (drying, ironing)
};

// The praise voice for a uniform 32-bit number r: entry r mod 7 + 1 of the voice table.
const char* praiseVoice(uint32_t r);

// Every praise voice once. The game puts them first in the mix: while one plays, the music and
// the other sounds are turned down by PraiseDuckDecibels, so that a child hears the words
// over the sparkle that starts with them.
std::vector<std::string> praiseVoiceFiles();
constexpr float PraiseDuckDecibels = 12.0f;

// Stops every effect, plays "spa_glitter.mp3", adds the burst to `screen` (it is not removed:
// it lives as its particle file says, a child of the screen until the screen goes) and speaks
// a praise drawn from the engine's random source. Returns the burst.
eng::ParticleSystem* playReward(eng::Layer* screen, const RewardBurst& burst);
