/*
 * Implements the audio interface without sound: each command appends an AudioCall to one list, and
 * music state and volumes are updated as well so that the getters answer consistently. Effects are
 * not tracked as playing, so stopping or pausing them only leaves an entry. The effect queries at
 * the end are computed from the list, so clearing it resets them but not the music state, the
 * volumes or the id counter.
 */
#include "engine/services/RecordingAudio.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

namespace {
AudioCall named(const char* name)
{
    // Fields the caller does not fill keep their defaults, such as id 0.
    AudioCall c;
    c.name = name;
    return c;
}
float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }
} // namespace

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop)
{
    AudioCall c = named("playBackgroundMusic");
    c.file = file;
    c.loop = loop;
    calls_.push_back(c);
    musicFile_ = file;
    musicPlaying_ = true;
    // Starting music also ends a pause left from the previous track.
    musicPaused_ = false;
}

void RecordingAudio::stopBackgroundMusic()
{
    calls_.push_back(named("stopBackgroundMusic"));
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingAudio::pauseBackgroundMusic()
{
    calls_.push_back(named("pauseBackgroundMusic"));
    // Pausing with no music started is recorded but changes nothing, so musicPaused() is true only
    // for music that has been started and not stopped.
    if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudio::resumeBackgroundMusic()
{
    calls_.push_back(named("resumeBackgroundMusic"));
    musicPaused_ = false;
}

void RecordingAudio::setBackgroundMusicVolume(float volume)
{
    AudioCall c = named("setBackgroundMusicVolume");
    // The list holds the clamped volume, not the one passed in: 1.5 is recorded as 1.
    c.volume = unit(volume);
    calls_.push_back(c);
    musicVolume_ = c.volume;
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    AudioCall c = named("playEffect");
    c.file = file;
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    // An empty name keeps id 0, the interface's sign of failure, and uses up no id. The call is
    // still recorded, so effectsPlayed() includes it.
    if (file.empty()) {
        logWarning("cannot play sound effect with no file name");
    } else {
        c.id = nextId_++;
    }
    calls_.push_back(c);
    return c.id;
}

void RecordingAudio::stopEffect(unsigned id)
{
    AudioCall c = named("stopEffect");
    c.id = id;
    calls_.push_back(c);
}

void RecordingAudio::stopAllEffects() { calls_.push_back(named("stopAllEffects")); }
void RecordingAudio::pauseAllEffects() { calls_.push_back(named("pauseAllEffects")); }
void RecordingAudio::resumeAllEffects() { calls_.push_back(named("resumeAllEffects")); }

void RecordingAudio::setEffectsVolume(float volume)
{
    AudioCall c = named("setEffectsVolume");
    c.volume = unit(volume);
    calls_.push_back(c);
    effectsVolume_ = c.volume;
}

std::vector<std::string> RecordingAudio::effectsPlayed() const
{
    std::vector<std::string> files;
    for (const auto& c : calls_) {
        if (c.name == "playEffect") files.push_back(c.file);
    }
    return files;
}

int RecordingAudio::countEffect(const std::string& file) const
{
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const AudioCall& c) { return c.name == "playEffect" && c.file == file; }));
}

} // namespace eng
