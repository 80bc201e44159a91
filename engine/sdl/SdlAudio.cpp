#include "engine/sdl/SdlAudio.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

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
    if (ext != ".m4a" && ext != ".aac" && ext != ".mp4") return false;
    // An installed game has its AAC sounds made MP3s under the same names, at build time, so
    // that it runs without FFmpeg: SDL_mixer reads those by their contents.
    unsigned char head[4] = {};
    if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
        const size_t n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        const bool mp3 = n >= 3 && ((head[0] == 'I' && head[1] == 'D' && head[2] == '3') ||
                                    (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0));
        const bool riffOrOgg = n == 4 && (std::memcmp(head, "RIFF", 4) == 0 || std::memcmp(head, "OggS", 4) == 0);
        if (mp3 || riffOrOgg) return false;
    }
    return true;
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

// The ducking under a leading voice: down over about 10 ms, so that it is done before the
// voice's first sound (each clip begins with 30 ms of near-silence), and back over about 200 ms
// after the voice, so that nothing jumps back in between two words.
constexpr float kDuckAttackSeconds = 0.010f;
constexpr float kDuckReleaseSeconds = 0.200f;

} // namespace

struct MixingState {
    int rate = 44100;
    int channels = 2;
    std::atomic<int> voices{0};      // leading voices sounding now
    std::atomic<float> depth{1.0f};  // the gain over everything else while one sounds
    float attack = 0, release = 0;   // one-pole steps per frame towards the gain wanted
    std::atomic<float> musicVolume{1.0f};
    std::atomic<float> musicGain{1.0f}; // the ducking over streamed music, per buffer
    std::atomic<bool> musicStreams{false};
    float musicGainApplied = 1.0f;      // mixer's thread only
    std::atomic<uint64_t> framesMixed{0};
    std::atomic<uint64_t> buffersMixed{0};
    // Kept in step with a game on simulated time (frameBegins): the frames the game has
    // stepped, the buffer counted as the first and the frames per second.
    std::atomic<bool> inStep{false};
    std::atomic<bool> released{false}; // the device no longer waits for frames
    std::atomic<uint64_t> framesStepped{0};
    uint64_t firstBuffer = 0;
    int framesPerSecond = 60;
#if FW_THREADS
    std::mutex lock;
    std::condition_variable mixed;
    // SDL's disk driver writes into a pipe that holds one buffer; the pacer passes the buffers
    // on to the driver's file as the game's frames allow (see frameBegins).
    int pipeOut = -1;
    std::thread pacer;
#endif

    // The frames that must be stepped before buffer `buffer` (counted from the first) is
    // mixed: all those that begin within it or before it.
    uint64_t framesBefore(uint64_t buffer) const {
        const uint64_t end = (buffer + 1) * uint64_t(kBufferFrames) * uint64_t(framesPerSecond);
        return (end + uint64_t(rate) - 1) / uint64_t(rate);
    }
    // The buffer (counted from the first) in which frame `frame` begins.
    uint64_t bufferOf(uint64_t frame) const {
        return frame * uint64_t(rate) / (uint64_t(kBufferFrames) * uint64_t(framesPerSecond));
    }
    void stopWaiting() {
        released.store(true, std::memory_order_release);
#if FW_THREADS
        { std::lock_guard<std::mutex> hold(lock); }
        mixed.notify_all();
#endif
    }

    float wanted() const { return voices.load(std::memory_order_acquire) > 0 ? depth.load(std::memory_order_relaxed) : 1.0f; }
};

namespace {

// One ducked effect: its own gain, moved sample by sample towards the one wanted.
struct DuckedChannel {
    MixingState* mixing;
    float gain = -1; // set to the gain wanted on the first buffer: an effect that starts under
                     // a voice starts ducked
};

void duck(int, void* stream, int len, void* data) {
    auto& ducked = *static_cast<DuckedChannel*>(data);
    const MixingState& m = *ducked.mixing;
    const float target = m.wanted();
    if (ducked.gain < 0) ducked.gain = target;
    if (ducked.gain == 1.0f && target == 1.0f) return;
    auto* samples = static_cast<int16_t*>(stream);
    const int frames = len / int(sizeof(int16_t)) / m.channels;
    const float step = target < ducked.gain ? m.attack : m.release;
    float g = ducked.gain;
    for (int f = 0; f < frames; ++f) {
        g += (target - g) * step;
        for (int c = 0; c < m.channels; ++c) {
            int16_t& v = samples[f * m.channels + c];
            v = int16_t(std::lround(float(v) * g));
        }
    }
    ducked.gain = std::fabs(g - target) < 1e-4f ? target : g;
}

void duckedEnded(int, void* data) { delete static_cast<DuckedChannel*>(data); }

void leaveAsIs(int, void*, int, void*) {}

void voiceEnded(int, void* data) { static_cast<MixingState*>(data)->voices.fetch_sub(1, std::memory_order_acq_rel); }

// After every buffer: the ducking of streamed music (SDL_mixer mixes it before the channels,
// so its volume follows the voices a buffer later), and the count of frames mixed.
void afterMix(void* data, Uint8*, int len) {
    auto& m = *static_cast<MixingState*>(data);
    const int frames = len / int(sizeof(int16_t)) / m.channels;
    const float target = m.wanted();
    float g = m.musicGain.load(std::memory_order_relaxed);
    const float seconds = target < g ? kDuckAttackSeconds : kDuckReleaseSeconds;
    g = target + (g - target) * std::exp(-float(frames) / (seconds * float(m.rate)));
    if (std::fabs(g - target) < 1e-3f) g = target;
    m.musicGain.store(g, std::memory_order_relaxed);
    if (m.musicStreams.load(std::memory_order_relaxed) && g != m.musicGainApplied) {
        m.musicGainApplied = g;
        Mix_VolumeMusic(mixVolume(m.musicVolume.load(std::memory_order_relaxed) * g));
    }
#if FW_THREADS
    {
        std::lock_guard<std::mutex> hold(m.lock);
        m.framesMixed.fetch_add(uint64_t(frames), std::memory_order_release);
        m.buffersMixed.fetch_add(1, std::memory_order_acq_rel);
    }
    m.mixed.notify_all();
#else
    m.framesMixed.fetch_add(uint64_t(frames), std::memory_order_release);
    m.buffersMixed.fetch_add(1, std::memory_order_acq_rel);
#endif
}

#if FW_THREADS && defined(__linux__)
// The disk driver's buffers on their way to its file. SDL's audio thread writes each buffer
// into the pipe and blocks while the pipe holds one already, outside the lock under which it
// mixes: the game's own calls to the mixer never wait for it. With r buffers passed on, at most
// r + 2 are mixed (one in the pipe, one being written), so before passing on another this
// waits until every frame that begins within buffer r + 2 has been stepped.
void paceDiskBuffers(MixingState& m, int in, std::FILE* out) {
    std::vector<char> buffer(size_t(kBufferFrames) * size_t(m.channels) * sizeof(int16_t));
    for (uint64_t passed = 0;; ++passed) {
        {
            // A buffer waits for the frame it belongs to, but never for long once the frames
            // have begun: should the game and the device ever each wait on the other (the game
            // for a buffer to be mixed, the device for this one to be taken), the buffer goes on
            // after a fifth of a second and the recording is in step again from the next frame.
            std::unique_lock<std::mutex> hold(m.lock);
            const auto due = [&m, passed] {
                if (m.released.load(std::memory_order_acquire)) return true;
                if (!m.inStep.load(std::memory_order_acquire)) return false; // held until the first frame
                const uint64_t next = passed + 2;
                return next < m.firstBuffer ||
                       m.framesStepped.load(std::memory_order_acquire) >= m.framesBefore(next - m.firstBuffer);
            };
            while (!due()) {
                const bool timedOut = m.mixed.wait_for(hold, std::chrono::milliseconds(200)) == std::cv_status::timeout;
                if (timedOut && m.inStep.load(std::memory_order_acquire)) break;
            }
        }
        size_t got = 0;
        while (got < buffer.size()) {
            const ssize_t n = ::read(in, buffer.data() + got, buffer.size() - got);
            if (n <= 0) break;
            got += size_t(n);
        }
        if (got > 0) std::fwrite(buffer.data(), 1, got, out);
        if (got < buffer.size()) break; // the device is closed
    }
    std::fclose(out);
    ::close(in);
}

// Puts a pipe between SDL's disk driver and its file (SDL_DISKAUDIOFILE), passed on by a
// thread of its own; false where the driver is another or the pipe cannot be made.
bool paceTheDiskDriver(MixingState& m) {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (!driver || std::string(driver) != "disk") return false;
    const char* file = SDL_getenv("SDL_DISKAUDIOFILE");
    std::FILE* out = std::fopen(file ? file : "sdlaudio.raw", "wb");
    if (!out) return false;
    int fds[2];
    if (::pipe(fds) != 0) {
        std::fclose(out);
        return false;
    }
    ::fcntl(fds[1], F_SETPIPE_SZ, int(size_t(kBufferFrames) * size_t(m.channels) * sizeof(int16_t)));
    const std::string through = "/proc/self/fd/" + std::to_string(fds[1]);
    SDL_setenv("SDL_DISKAUDIOFILE", through.c_str(), 1);
    m.pipeOut = fds[1];
    m.pacer = std::thread(paceDiskBuffers, std::ref(m), fds[0], out);
    return true;
}
#endif

} // namespace

SdlAudio::Sound::~Sound() {
    if (chunk) Mix_FreeChunk(chunk);
}

SdlAudio::SdlAudio(Output output) {
    if (output == Output::Nowhere) return;
    quietAlsa();
    mixing_ = std::make_unique<MixingState>();
#if FW_THREADS && defined(__linux__)
    if (output == Output::InStep) paceTheDiskDriver(*mixing_);
#endif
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
    const bool opened = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, kBufferFrames) == 0;
#if FW_THREADS
    // The disk driver has the pipe open now, if it is the driver: it alone writes into it.
    if (mixing_->pipeOut >= 0) ::close(mixing_->pipeOut);
    mixing_->pipeOut = -1;
#endif
    if (!opened) {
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
    mixing_->rate = rate_;
    mixing_->channels = outputChannels_;
    mixing_->attack = 1.0f - std::exp(-1.0f / (kDuckAttackSeconds * float(rate_)));
    mixing_->release = 1.0f - std::exp(-1.0f / (kDuckReleaseSeconds * float(rate_)));
    Mix_SetPostMix(afterMix, mixing_.get());
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (aheadWorker_.joinable()) aheadWorker_.join();
    if (!open_) {
        finishPacing();
        return;
    }
    // The device no longer waits for frames that will not come. Halted under the mixer's lock:
    // its callback plays none of the sounds freed below, and no effect of the ducking is left
    // to use the state shared with it.
    mixing_->stopWaiting();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_SetPostMix(nullptr, nullptr);
    if (music_) Mix_FreeMusic(music_);
    musicSound_.reset();
    sounds_.clear();
    if (leaveDevice_) {
        // The mixer goes on mixing silence until the process ends, and whatever passes its
        // buffers on with it.
#if FW_THREADS
        if (mixing_->pacer.joinable()) {
            mixing_->pacer.detach();
            mixing_.release(); // NOLINT: kept for the detached thread, which ends with the process
        }
#endif
        return;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    finishPacing();
}

void SdlAudio::finishPacing() {
#if FW_THREADS
    // The device is closed: the pacer reads the end of its pipe and stops.
    if (!mixing_) return;
    mixing_->stopWaiting();
    if (mixing_->pipeOut >= 0) ::close(mixing_->pipeOut);
    mixing_->pipeOut = -1;
    if (mixing_->pacer.joinable()) mixing_->pacer.join();
#endif
}

void SdlAudio::leaveDeviceToTheSystem() {
    if (!open_) return;
    leaveDevice_ = true;
    mixing_->stopWaiting();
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
        if (it->is_regular_file(ec) && needsFfmpeg(it->path().string()))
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
        mixing_->musicStreams.store(true, std::memory_order_relaxed);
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
        auto* ducked = new DuckedChannel{mixing_.get()};
        if (!Mix_RegisterEffect(kMusicChannel, duck, duckedEnded, ducked)) delete ducked;
        if (Mix_PlayChannel(kMusicChannel, musicSound_->chunk, loop ? -1 : 0) < 0) Mix_UnregisterAllEffects(kMusicChannel);
    }
    musicPlaying_ = true;
}

void SdlAudio::stopBackgroundMusic() {
    if (open_) {
        Mix_HaltMusic();
        Mix_HaltChannel(kMusicChannel);
        mixing_->musicStreams.store(false, std::memory_order_relaxed);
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
    mixing_->musicVolume.store(musicVolume_, std::memory_order_relaxed);
    Mix_VolumeMusic(mixVolume(musicVolume_ * mixing_->musicGain.load(std::memory_order_relaxed)));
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
    putVoiceFirst(ch, file);
    if (Mix_PlayChannel(ch, s->chunk, loop ? -1 : 0) < 0) {
        logWarning("cannot play %s: %s", file.c_str(), Mix_GetError());
        Mix_UnregisterAllEffects(ch); // and the voice it was to be is not sounding
        channels_[size_t(ch)].id = 0;
        return 0;
    }
    return id;
}

void SdlAudio::putVoiceFirst(int channel, const std::string& file) {
    // Registered before the sound starts, so that its first buffer is ducked or ducks the rest
    // already; SDL_mixer lets go of a channel's effects (calling their ends) when its sound
    // ends or is stopped. Panning is an effect too, and stays.
    if (voices_.empty()) return;
    if (voices_.count(file)) {
        mixing_->voices.fetch_add(1, std::memory_order_acq_rel);
        if (!Mix_RegisterEffect(channel, leaveAsIs, voiceEnded, mixing_.get()))
            mixing_->voices.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    auto* ducked = new DuckedChannel{mixing_.get()};
    if (!Mix_RegisterEffect(channel, duck, duckedEnded, ducked)) delete ducked;
}

void SdlAudio::setLeadingVoices(const std::vector<std::string>& files, float duckDecibels) {
    voices_ = std::set<std::string>(files.begin(), files.end());
    if (!open_) return;
    const float db = std::isfinite(duckDecibels) ? std::clamp(duckDecibels, 0.0f, 60.0f) : 0.0f;
    mixing_->depth.store(std::pow(10.0f, -db / 20.0f), std::memory_order_relaxed);
}

double SdlAudio::secondsMixed() const {
    if (!open_) return 0;
    return double(mixing_->framesMixed.load(std::memory_order_acquire)) / double(rate_);
}

void SdlAudio::frameBegins(uint64_t frame, int framesPerSecond) {
    if (!open_ || framesPerSecond <= 0) return;
#if FW_THREADS
    MixingState& m = *mixing_;
    if (!m.inStep.load(std::memory_order_acquire)) {
        // The buffers mixed before the first frame (the device held at the second since it
        // opened) count for nothing.
        std::lock_guard<std::mutex> hold(m.lock);
        m.framesPerSecond = framesPerSecond;
        m.firstBuffer = m.buffersMixed.load(std::memory_order_acquire);
        m.inStep.store(true, std::memory_order_release);
    }
    {
        std::lock_guard<std::mutex> hold(m.lock);
        m.framesStepped.store(frame, std::memory_order_release);
    }
    m.mixed.notify_all();
    const uint64_t needed = m.firstBuffer + m.bufferOf(frame);
    std::unique_lock<std::mutex> hold(m.lock);
    uint64_t seen = m.buffersMixed.load(std::memory_order_acquire);
    while (seen < needed && !m.released.load(std::memory_order_acquire)) {
        m.mixed.wait_for(hold, std::chrono::seconds(2));
        const uint64_t now = m.buffersMixed.load(std::memory_order_acquire);
        if (now == seen && now < needed) return; // the device mixes nothing: it is not coming
        seen = now;
    }
#else
    (void)frame; // without threads the page's audio is mixed between frames, in step already
#endif
}

void SdlAudio::waitUntilMixed(double seconds) {
    if (!open_ || !std::isfinite(seconds)) return;
    const auto frames = uint64_t(std::max(0.0, seconds) * double(rate_));
#if FW_THREADS
    std::unique_lock<std::mutex> hold(mixing_->lock);
    uint64_t seen = mixing_->framesMixed.load(std::memory_order_acquire);
    while (seen < frames) {
        mixing_->mixed.wait_for(hold, std::chrono::seconds(1));
        const uint64_t now = mixing_->framesMixed.load(std::memory_order_acquire);
        if (now == seen) return; // the device took nothing for a second: it is not coming
        seen = now;
    }
#else
    (void)frames; // without threads the page's audio is mixed between frames, in step already
#endif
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
