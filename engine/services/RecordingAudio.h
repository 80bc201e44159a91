#pragma once
// RecordingAudio is an Audio that plays nothing and lists every call with its arguments (for tests,
// and for runs with no audio device).
#include <string>
#include <vector>

#include "engine/services/Audio.h"

namespace eng {

struct AudioCall {
    std::string name; // "playEffect", "stopEffect", "setEffectsVolume", "playBackgroundMusic", ...
    std::string file; // for playBackgroundMusic and playEffect
    bool loop = false;
    float pitch = 0, pan = 0, gain = 0;
    float volume = 0; // for the volume setters
    unsigned id = 0;  // id returned by playEffect, or the id given to stopEffect
};

class RecordingAudio : public Audio {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    using Audio::playEffect;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // Files passed to playEffect, in order.
    std::vector<std::string> effectsPlayed() const;
    int countEffect(const std::string& file) const;
    bool musicPaused() const { return musicPaused_; }
    const std::string& musicFile() const { return musicFile_; }

private:
    std::vector<AudioCall> calls_;
    std::string musicFile_;
    bool musicPlaying_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

} // namespace eng
