#pragma once
// SdlAudio is eng::Audio on SDL_mixer: it plays looped music and sound effects with ids. AAC (.m4a)
// files, which SDL_mixer cannot read, are decoded with FFmpeg and played from memory.
#include <SDL2/SDL_mixer.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/Audio.h"

namespace eng {
class FileSystem;
}

namespace eng::sdl {

// What the mixer's thread shares with the game's: the voices sounding, the ducking over the
// music and the effects, and the count of frames mixed (SdlAudio.cpp).
struct MixingState;

class SdlAudio : public Audio {
public:
    // Where the sounds go: to the audio device, or nowhere (a headless run, which nobody
    // hears), or to the device kept in step with a run on simulated time (frameBegins; with
    // SDL's disk driver the buffers reach its file only as the frames allow). Nowhere opens
    // no device and decodes nothing.
    enum class Output { Device, Nowhere, InStep };
    // Opens the audio device. Without one, or sent nowhere, it stays silent but behaves the
    // same: effects of files that exist get ids, missing files are warned of as before.
    explicit SdlAudio(Output output = Output::Device);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Whether sounds reach an audio device.
    bool isOpen() const { return open_; }
    // The program is ending: every sound stops now, and the device is left open for the
    // system to close with the process. Closing it would have SDL's audio thread sleep two
    // buffers to let the device drain silence, which a closing window has no use for. Once
    // called, the destructor lets go of the sounds but not of the device.
    void leaveDeviceToTheSystem();
    // Turns the file names the game plays into paths. By default a name that is not a path of
    // an existing file is looked up beside the program (soundPath without a file system); the
    // host has it looked up among its assets (findSoundsAmong).
    using PathResolver = std::function<std::string(const std::string& file)>;
    void setPathResolver(PathResolver resolver) { resolve_ = std::move(resolver); }
    // The path of a sound the game plays by name: the name itself when it is an existing file,
    // else the asset of that name in `files` (when given), else the file beside the program,
    // else the name as it is.
    static std::string soundPath(const std::string& file, const FileSystem* files);

    // Sounds SDL_mixer cannot read wait for FFmpeg, whose module takes tens of milliseconds to
    // load: played for the first time, such a sound would hold up its frame. This decodes the
    // ones in `folder` on a worker thread now; one played before the worker is done waits for
    // it. Only the first call does anything.
    void decodeAhead(const std::string& folder);
    // Decodes a sound effect now, as its first play would, so that the play holds up no frame
    // (a build without threads decodes them this way, one a frame, while the loading screen
    // shows). The music playing is left alone: it streams. False when it cannot be decoded.
    bool preloadEffect(const std::string& file);

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    // Pitch: only 1.0 is played as asked; other pitches play at 1.0 (the game uses no other).
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    using Audio::playEffect;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    // While an effect of one of `files` plays, the mixer turns the music and every other effect
    // down by `duckDecibels` (over about 10 ms as the voice starts, back over about 200 ms after
    // it ends), sample by sample on the effects and buffer by buffer on the music; the volumes
    // and gains the game asked for are kept under it.
    void setLeadingVoices(const std::vector<std::string>& files, float duckDecibels) override;

    // The seconds of sound the device has been given since it opened.
    double secondsMixed() const;
    // Waits until the device has been given `seconds` of sound. Returns at once without a
    // device, and gives up after a second in which the device took nothing.
    void waitUntilMixed(double seconds);
    // A run on simulated time that is heard calls this as each of its frames begins (frame 0,
    // 1, ... at `framesPerSecond`): the device is held until the game has stepped every frame
    // that begins within the buffer it is to mix next, and the frame waits until the buffers
    // before its own are mixed. Every sound then starts at the beginning of the buffer its
    // frame falls in, the same in every run whatever the machine's load. The first call
    // holds the device until the first buffer's frames are stepped.
    void frameBegins(uint64_t frame, int framesPerSecond);

    // For tests: whether the effect with this id is still sounding, and the mixer's channels.
    bool isEffectPlaying(unsigned id) const;
    int channelCount() const { return int(channels_.size()); }

private:
    // A decoded sound. Chunks made from FFmpeg's samples point into `samples`.
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::vector<int16_t> samples;
        ~Sound();
    };
    struct Channel {
        unsigned id = 0; // the effect it was last given
        float gain = 1;
    };

    Sound* sound(const std::string& file);
    std::unique_ptr<Sound> decode(const std::string& path, std::string& error);
    bool decodeWithFfmpeg(const std::string& path, std::vector<int16_t>& samples, std::string& error);
    std::string pathOf(const std::string& file) const;
    int freeChannel();
    int effectChannel(unsigned id) const;
    void applyMusicVolume();
    void applyVolume(int channel);
    void putVoiceFirst(int channel, const std::string& file);
    void finishPacing();

    bool open_ = false;
    bool leaveDevice_ = false;
    int rate_ = 44100, outputChannels_ = 2;
    PathResolver resolve_;
    std::map<std::string, std::unique_ptr<Sound>> sounds_; // null: cannot be decoded
    std::vector<Channel> channels_; // index = mixer channel; channel 0 carries decoded music

    Mix_Music* music_ = nullptr;
    std::unique_ptr<Sound> musicSound_; // music decoded by FFmpeg, on channel 0
    std::string musicFile_;
    bool musicPlaying_ = false, musicPaused_ = false, musicLoops_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
    std::set<std::string> voices_; // the leading voices' files
    std::unique_ptr<MixingState> mixing_;

    // Sounds being decoded ahead, by path. Filled before the worker starts; the worker writes
    // only the values, and nothing but lookups touches the map until it has been joined.
    struct Ahead {
        std::vector<int16_t> samples;
        std::string error;
        bool ok = false;
    };
    std::map<std::string, Ahead> ahead_;
    std::thread aheadWorker_;
    bool aheadAsked_ = false;
};

} // namespace eng::sdl
