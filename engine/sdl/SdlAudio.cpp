#include "engine/sdl/SdlAudio.h"

#include <dlfcn.h>

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/sdl/FfmpegDecoder.h"
#include "engine/services/FileSystem.h"

namespace eng::sdl {

namespace {

// Channel 0 carries music decoded by FFmpeg; effects use the others.
constexpr int kMusicChannel = 0;
constexpr int kFirstEffectChannel = 1;
constexpr int kStartChannels = 16;
constexpr int kBufferFrames = 1024;

bool fileExists(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string lowerExtension(const std::string& file) {
    const auto dot = file.find_last_of('.');
    if (dot == std::string::npos) return "";
    std::string ext = file.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// Containers that SDL_mixer cannot open; they go straight to FFmpeg.
bool needsFfmpeg(const std::string& file) {
#if !FW_FFMPEG
    // Without FFmpeg such a sound was made another format under the same name: SDL_mixer
    // tells formats by their contents.
    (void)file;
    return false;
#endif
    const std::string ext = lowerExtension(file);
    return ext == ".m4a" || ext == ".aac" || ext == ".mp4";
}

// One spelling per path, so that a sound decoded ahead is found by the path it is played by.
std::string samePath(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

int mixVolume(float v) { return int(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }

void alsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib writes lines of its own to stderr for every device it tries and cannot open, eight
// of them on a machine without a sound card, before SDL gives up on it. The one warning of ours
// says what the player needs to know; alsa-lib's are turned off (SDL loads the same library).
void quietAlsa() {
#if defined(__EMSCRIPTEN__)
    return; // a page plays through Web Audio, and loads no library
#endif
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL); // kept for the run
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&alsaSaysNothing);
}

} // namespace

SdlAudio::Sound::~Sound() {
    if (chunk) Mix_FreeChunk(chunk);
}

SdlAudio::SdlAudio(Output output) {
    if (output == Output::Nowhere) return;
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("no audio device (%s); sounds are silent", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // Signed 16-bit is kept as asked (FFmpeg's samples are made in it); rate and channel count
    // may follow the device.
    // A buffer of 1024 frames (23 ms), SDL_mixer's usual, which a loaded machine keeps fed.
    // Closing the device lets SDL's audio thread drain two buffers, so a closing window
    // leaves the device to the system instead (leaveDeviceToTheSystem).
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        logWarning("cannot open the audio device (%s); sounds are silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) && rate > 0 && channels > 0) {
        rate_ = rate;
        outputChannels_ = channels;
    }
    channels_.resize(size_t(Mix_AllocateChannels(kStartChannels)));
    Mix_ReserveChannels(kFirstEffectChannel);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (aheadWorker_.joinable()) aheadWorker_.join();
    if (!open_) return;
    // Halted under the mixer's lock: its callback plays none of the sounds freed below.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    musicSound_.reset();
    sounds_.clear();
    if (leaveDevice_) return; // the mixer goes on mixing silence until the process ends
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::leaveDeviceToTheSystem() {
    if (!open_) return;
    leaveDevice_ = true;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
}

std::string SdlAudio::pathOf(const std::string& file) const { return resolve_ ? resolve_(file) : soundPath(file, nullptr); }

std::string SdlAudio::soundPath(const std::string& file, const FileSystem* files) {
    if (fileExists(file)) return file;
    if (files) {
        std::string asset = files->fullPathForAsset(file);
        if (!asset.empty()) return asset;
    }
    std::string beside = FileSystem::programFilesDir(FileSystem::kInstalledAssets) + file;
    return fileExists(beside) ? beside : file;
}

void SdlAudio::decodeAhead(const std::string& folder) {
    if (aheadAsked_ || !open_) return;
    aheadAsked_ = true;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && needsFfmpeg(it->path().filename().string()))
            ahead_[samePath(it->path().string())];
    if (ahead_.empty()) return;
#if FW_THREADS
    aheadWorker_ = std::thread([this, rate = rate_, channels = outputChannels_] {
        for (auto& [path, sound] : ahead_) sound.ok = decodeAudioFile(path, rate, channels, sound.samples, sound.error);
    });
#else
    for (auto& [path, sound] : ahead_) sound.ok = decodeAudioFile(path, rate_, outputChannels_, sound.samples, sound.error);
#endif
}

bool SdlAudio::decodeWithFfmpeg(const std::string& path, std::vector<int16_t>& samples, std::string& error) {
    const auto it = ahead_.find(samePath(path));
    if (it == ahead_.end()) return decodeAudioFile(path, rate_, outputChannels_, samples, error);
    if (aheadWorker_.joinable()) aheadWorker_.join();
    samples = std::move(it->second.samples);
    error = std::move(it->second.error);
    const bool ok = it->second.ok;
    ahead_.erase(it); // the samples are the asking sound's now
    return ok;
}

std::unique_ptr<SdlAudio::Sound> SdlAudio::decode(const std::string& path, std::string& error) {
    auto sound = std::make_unique<Sound>();
    if (!needsFfmpeg(path)) {
        // An effect is decoded whole: one longer than any effect needs is refused by the
        // length the file declares, read through the streaming music path.
        if (Mix_Music* probe = Mix_LoadMUS(path.c_str())) {
            const double seconds = Mix_MusicDuration(probe);
            Mix_FreeMusic(probe);
            if (seconds > kLongestDecodedSound) {
                error = "longer than " + std::to_string(kLongestDecodedSound) + " s";
                return nullptr;
            }
        }
        sound->chunk = Mix_LoadWAV(path.c_str());
        if (sound->chunk) return sound;
        error = Mix_GetError();
    }
    std::string why;
    if (!decodeWithFfmpeg(path, sound->samples, why)) {
        error = error.empty() ? why : error + "; " + why;
        return nullptr;
    }
    // The chunk plays the samples in place; they live as long as the Sound.
    sound->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound->samples.data()),
                                     Uint32(sound->samples.size() * sizeof(int16_t)));
    if (!sound->chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    return sound;
}

SdlAudio::Sound* SdlAudio::sound(const std::string& file) {
    auto it = sounds_.find(file);
    if (it == sounds_.end()) {
        std::string error;
        const std::string path = pathOf(file);
        auto decoded = fileExists(path) ? decode(path, error) : nullptr;
        if (!decoded && error.empty()) error = "no such file";
        if (!decoded) logWarning("cannot decode %s: %s", file.c_str(), error.c_str());
        it = sounds_.emplace(file, std::move(decoded)).first;
    }
    return it->second.get();
}

bool SdlAudio::preloadEffect(const std::string& file) {
    if (!open_ || file == musicFile_) return false;
    return sound(file) != nullptr;
}

// ---- music ------------------------------------------------------------------------------------

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    stopBackgroundMusic();
    const std::string path = pathOf(file);
    if (!fileExists(path)) {
        logWarning("cannot play music %s: no such file", file.c_str());
        return;
    }
    musicFile_ = file;
    musicLoops_ = loop;
    if (!open_) {
        musicPlaying_ = true;
        return;
    }
    std::string error;
    if (!needsFfmpeg(path)) {
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) error = Mix_GetError();
    }
    if (music_) {
        applyMusicVolume();
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
            logWarning("cannot play music %s: %s", file.c_str(), Mix_GetError());
            Mix_FreeMusic(music_);
            music_ = nullptr;
            return;
        }
    } else {
        musicSound_ = decode(path, error);
        if (!musicSound_) {
            logWarning("cannot decode music %s: %s", file.c_str(), error.c_str());
            return;
        }
        applyMusicVolume();
        Mix_PlayChannel(kMusicChannel, musicSound_->chunk, loop ? -1 : 0);
    }
    musicPlaying_ = true;
}

void SdlAudio::stopBackgroundMusic() {
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(kMusicChannel);
    }
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicSound_.reset();
    musicPlaying_ = musicPaused_ = false;
}

void SdlAudio::pauseBackgroundMusic() {
    if (!musicPlaying_ || musicPaused_) return;
    musicPaused_ = true;
    if (music_) Mix_PauseMusic();
    if (musicSound_) Mix_Pause(kMusicChannel);
}

void SdlAudio::resumeBackgroundMusic() {
    if (!musicPlaying_ || !musicPaused_) return;
    musicPaused_ = false;
    if (music_) Mix_ResumeMusic();
    if (musicSound_) Mix_Resume(kMusicChannel);
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    if (!musicPlaying_ || musicPaused_) return false;
    if (music_) return Mix_PlayingMusic() != 0;
    if (musicSound_) return Mix_Playing(kMusicChannel) != 0;
    return true; // silent
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    applyMusicVolume();
}

void SdlAudio::applyMusicVolume() {
    if (!open_) return;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    Mix_Volume(kMusicChannel, mixVolume(musicVolume_));
}

// ---- effects ----------------------------------------------------------------------------------

int SdlAudio::freeChannel() {
    for (int ch = kFirstEffectChannel; ch < int(channels_.size()); ++ch) {
        if (!Mix_Playing(ch)) return ch; // paused channels count as playing
    }
    // Every channel is busy: twice as many, so that no effect is ever dropped.
    const int first = int(channels_.size());
    channels_.resize(size_t(Mix_AllocateChannels(first * 2)));
    return first < int(channels_.size()) ? first : -1;
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // SDL_mixer has no pitch control; every effect plays at its own pitch (the game asks for 1.0).
    (void)pitch;
    if (!open_) {
        if (!fileExists(pathOf(file))) {
            logWarning("cannot decode %s: no such file", file.c_str());
            return 0;
        }
        return nextId_++;
    }
    Sound* s = sound(file);
    if (!s) return 0;
    const int ch = freeChannel();
    if (ch < 0) {
        logWarning("cannot play %s: no mixer channel", file.c_str());
        return 0;
    }
    const unsigned id = nextId_++;
    channels_[size_t(ch)] = Channel{id, clamp01(gain)};
    applyVolume(ch);
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const auto left = Uint8(std::lround(255.0f * (p > 0 ? 1.0f - p : 1.0f)));
    const auto right = Uint8(std::lround(255.0f * (p < 0 ? 1.0f + p : 1.0f)));
    Mix_SetPanning(ch, left, right);
    if (Mix_PlayChannel(ch, s->chunk, loop ? -1 : 0) < 0) {
        logWarning("cannot play %s: %s", file.c_str(), Mix_GetError());
        channels_[size_t(ch)].id = 0;
        return 0;
    }
    return id;
}

int SdlAudio::effectChannel(unsigned id) const {
    if (id == 0) return -1;
    for (int ch = kFirstEffectChannel; ch < int(channels_.size()); ++ch) {
        if (channels_[size_t(ch)].id == id) return ch;
    }
    return -1;
}

bool SdlAudio::isEffectPlaying(unsigned id) const {
    const int ch = effectChannel(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudio::stopEffect(unsigned id) {
    // A channel that has gone on to another effect carries that effect's id, so an old id
    // never stops a newer sound.
    const int ch = effectChannel(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels_[size_t(ch)].id = 0;
}

void SdlAudio::stopAllEffects() {
    for (int ch = kFirstEffectChannel; ch < int(channels_.size()); ++ch) {
        Mix_HaltChannel(ch);
        channels_[size_t(ch)].id = 0;
    }
}

void SdlAudio::pauseAllEffects() {
    for (int ch = kFirstEffectChannel; ch < int(channels_.size()); ++ch) Mix_Pause(ch);
}

void SdlAudio::resumeAllEffects() {
    for (int ch = kFirstEffectChannel; ch < int(channels_.size()); ++ch) Mix_Resume(ch);
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    for (int ch = kFirstEffectChannel; ch < int(channels_.size()); ++ch) applyVolume(ch);
}

void SdlAudio::applyVolume(int channel) {
    Mix_Volume(channel, mixVolume(effectsVolume_ * channels_[size_t(channel)].gain));
}

} // namespace eng::sdl
