#pragma once
// The audio facade plays looped background music and sound effects with ids.
#include <string>
#include <vector>

namespace eng {

class Audio {
public:
    virtual ~Audio() = default;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0; // 0..1
    virtual float getBackgroundMusicVolume() const = 0;
    // Returns the effect's id, never 0 for a file that plays; 0 (and a warning) for one that
    // cannot be played. Playing many effects at once never silently drops a new one.
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    unsigned playEffect(const std::string& file) { return playEffect(file, false, 1.0f, 0.0f, 1.0f); }
    virtual void stopEffect(unsigned id) = 0; // harmless for an effect that has ended
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0; // applies to playing and later effects
    virtual float getEffectsVolume() const = 0;
    // The voice first: while an effect of one of these files plays, the music and every other
    // effect are turned down by `duckDecibels`, quickly as the voice starts and smoothly back
    // after it ends, so that the words come through whatever else is playing. The volumes and
    // gains asked for are kept; the ducking only lies over them. Audio that mixes nothing
    // itself has nothing to duck.
    virtual void setLeadingVoices(const std::vector<std::string>& files, float duckDecibels) {
        (void)files;
        (void)duckDecibels;
    }
};

} // namespace eng
