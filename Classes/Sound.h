#pragma once
// Every screen plays the game's sound effects the same way: once, unlooped, at pitch 1, pan 0,
// gain 1. The looping wash sounds of the washing screen keep their own ids and are stopped by
// it; everything else goes through here.
#include "engine/runtime/Director.h"
#include "engine/services/Audio.h"

// The buttons' and panels' tap.
constexpr const char* TapSound = "Tap sound.mp3";

inline unsigned playSound(const char* file)
{
    return eng::Director::getInstance().getAudio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
inline unsigned playTap() { return playSound(TapSound); }
