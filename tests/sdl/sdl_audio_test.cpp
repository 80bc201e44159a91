// Sound through SDL_mixer on the dummy device: decoding .wav, .mp3 and AAC .m4a, ids,
// stopping, channel growth, broken files, music.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "SdlTestSupport.h"
#include "engine/runtime/Director.h"
#include "engine/sdl/FfmpegDecoder.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlHostApi.h"
#include "engine/services/FileSystem.h"
#include "engine/testing/Headless.h"

using namespace eng;

namespace {

void writeNoSound(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f) << path;
    std::fputs("this is no sound at all, just some words in a file", f);
    std::fclose(f);
}

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new sdltest::TempDir();
        for (const char* file : {"tone.wav", "tone.mp3", "tone.m4a"}) ASSERT_TRUE(sdltest::writeTone(dir_->file(file)));
        ASSERT_TRUE(sdltest::writeTone(dir_->file("blip.wav"), 0.05));
        for (const char* file : {"broken.mp3", "broken.m4a", "broken.wav"}) writeNoSound(dir_->file(file));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); // the environment's choice wins
        audio_ = std::make_unique<sdl::SdlAudio>();
        ASSERT_TRUE(audio_->isOpen());
    }
    static std::string file(const char* name) { return dir_->file(name); }

    static sdltest::TempDir* dir_;
    std::unique_ptr<sdl::SdlAudio> audio_;
};
sdltest::TempDir* AudioTest::dir_ = nullptr;

TEST_F(AudioTest, EachFormatPlaysWithItsOwnId) {
    std::set<unsigned> ids;
    for (const char* name : {"tone.wav", "tone.mp3", "tone.m4a"}) {
        SCOPED_TRACE(name);
        const unsigned id = audio_->playEffect(file(name), true, 1.0f, 0.0f, 1.0f);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(audio_->isEffectPlaying(id));
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 3u);
}

TEST_F(AudioTest, AacDecodesToTheWholeToneAtTheMixerRate) {
    std::vector<int16_t> samples;
    std::string error;
    ASSERT_TRUE(sdl::decodeAudioFile(file("tone.m4a"), 44100, 2, samples, error)) << error;
    const double seconds = double(samples.size()) / (44100.0 * 2);
    EXPECT_NEAR(seconds, 0.3, 0.05);
    int loudest = 0;
    for (int16_t s : samples) loudest = std::max(loudest, std::abs(int(s)));
    EXPECT_GT(loudest, 2000); // a tone, not silence
    EXPECT_FALSE(sdl::decodeAudioFile(file("broken.m4a"), 44100, 2, samples, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(samples.empty());
}

// Whether a library whose file name holds `name` is mapped into this process.
bool mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(name) != std::string::npos) return true;
    return false;
}

TEST_F(AudioTest, FfmpegIsInMemoryOnlyWhileItDecodes) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's runtime keeps every module it has seen loaded until the end.
    GTEST_SKIP() << "modules stay loaded under AddressSanitizer";
#endif
    EXPECT_FALSE(mapped("libavcodec")); // the program does not link it
    const unsigned id = audio_->playEffect(file("tone.m4a"), false, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio_->isEffectPlaying(id));
    EXPECT_FALSE(mapped("libavcodec"));
    EXPECT_FALSE(mapped("libengine_ffmpeg"));
}

// A sound decoded ahead plays from what the worker made of it, so spoiling its file afterwards
// changes nothing; a sound not decoded ahead is read when it is first played.
TEST_F(AudioTest, SoundsDecodedAheadPlayFromWhatTheWorkerMade) {
    sdltest::TempDir folder;
    for (const char* name : {"first.m4a", "second.m4a", "plain.wav"}) ASSERT_TRUE(sdltest::writeTone(folder.file(name)));
    writeNoSound(folder.file("bad.m4a"));
    audio_->decodeAhead(folder.path());
    audio_->decodeAhead(folder.path()); // only the first call does anything
    EXPECT_NE(audio_->playEffect(folder.file("first.m4a")), 0u); // waits for the worker
    writeNoSound(folder.file("second.m4a"));
    writeNoSound(folder.file("plain.wav"));
    const unsigned second = audio_->playEffect(folder.path() + "/./second.m4a"); // the same file
    EXPECT_NE(second, 0u);
    EXPECT_TRUE(audio_->isEffectPlaying(second));

    sdltest::LogCapture log;
    EXPECT_EQ(audio_->playEffect(folder.file("bad.m4a")), 0u);
    EXPECT_EQ(audio_->playEffect(folder.file("plain.wav")), 0u);
    EXPECT_EQ(log.warnings(), 2);
    EXPECT_EQ(log.countContaining("bad.m4a"), 1);
}

// The threads this process runs now, as the kernel counts them.
int threadCount() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    return -1;
}

// Closing the sound system while its worker still decodes leaves no thread behind, and the
// next sound system decodes and plays the same files afresh.
TEST_F(AudioTest, ClosingWhileSoundsAreDecodedAheadWaitsForTheWorker) {
    audio_.reset();
    const int before = threadCount();
    ASSERT_GT(before, 0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        audio_ = std::make_unique<sdl::SdlAudio>();
        ASSERT_TRUE(audio_->isOpen());
        audio_->decodeAhead(dir_->path());
        audio_.reset();
        EXPECT_EQ(threadCount(), before);
    }
    audio_ = std::make_unique<sdl::SdlAudio>();
    audio_->decodeAhead(dir_->path());
    const unsigned id = audio_->playEffect(file("tone.m4a"), false, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio_->isEffectPlaying(id));
}

// A closing window leaves the device to the system rather than draining it: every sound
// stops at once, the sounds are let go of, and the device stays open; closed as usual
// otherwise.
TEST_F(AudioTest, LeftToTheSystemAtExitTheDeviceStaysOpenWithNothingPlaying) {
    ASSERT_NE(audio_->playEffect(file("tone.wav"), true, 1.0f, 0.0f, 1.0f), 0u);
    audio_->playBackgroundMusic(file("tone.mp3"), true);
    ASSERT_TRUE(Mix_PlayingMusic());
    audio_->leaveDeviceToTheSystem();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(Mix_PlayingMusic());
    audio_.reset();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1) << "the device is still open";
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    Mix_CloseAudio(); // as the end of the process would
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(AudioTest, ClosedAsUsualTheDeviceIsGone) {
    ASSERT_NE(audio_->playEffect(file("tone.wav"), true, 1.0f, 0.0f, 1.0f), 0u);
    audio_.reset();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&rate, &format, &channels), 0);
}

TEST_F(AudioTest, SixtyFourEffectsAtOnceAllPlay) {
    std::set<unsigned> ids;
    for (int i = 0; i < 64; ++i) {
        const unsigned id = audio_->playEffect(file(i % 2 ? "tone.m4a" : "tone.wav"), true, 1.0f, 0.0f, 1.0f);
        ASSERT_NE(id, 0u) << i;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 64u);
    for (unsigned id : ids) EXPECT_TRUE(audio_->isEffectPlaying(id)) << id;
    EXPECT_GT(audio_->channelCount(), 64);
}

TEST_F(AudioTest, BrokenOrMissingFileGivesZeroAndOneWarning) {
    for (const char* name : {"broken.mp3", "broken.m4a", "broken.wav", "missing.wav"}) {
        SCOPED_TRACE(name);
        sdltest::LogCapture log;
        EXPECT_EQ(audio_->playEffect(file(name)), 0u);
        EXPECT_EQ(log.warnings(), 1);
        EXPECT_EQ(log.countContaining(name), 1);
    }
}

TEST_F(AudioTest, StoppingAnOldIdNeverStopsANewerEffect) {
    const unsigned first = audio_->playEffect(file("tone.wav"), true, 1.0f, 0.0f, 1.0f);
    audio_->stopEffect(first);
    EXPECT_FALSE(audio_->isEffectPlaying(first));
    const unsigned second = audio_->playEffect(file("tone.wav"), true, 1.0f, 0.0f, 1.0f);
    EXPECT_GT(second, first);
    audio_->stopEffect(first);  // the channel now carries `second`
    audio_->stopEffect(999999); // never given out
    audio_->stopEffect(0);
    EXPECT_TRUE(audio_->isEffectPlaying(second));
}

TEST_F(AudioTest, EffectsEndOnTheirOwnAndStopAllStopsTheRest) {
    const unsigned blip = audio_->playEffect(file("blip.wav"));
    const unsigned looped = audio_->playEffect(file("tone.mp3"), true, 1.0f, -0.5f, 0.5f);
    for (int i = 0; i < 100 && audio_->isEffectPlaying(blip); ++i) SDL_Delay(10);
    EXPECT_FALSE(audio_->isEffectPlaying(blip));
    audio_->stopEffect(blip); // ended: harmless
    EXPECT_TRUE(audio_->isEffectPlaying(looped));
    audio_->stopAllEffects();
    EXPECT_FALSE(audio_->isEffectPlaying(looped));
}

TEST_F(AudioTest, PausedEffectsHoldTheirChannelsAndResume) {
    const unsigned looped = audio_->playEffect(file("tone.wav"), true, 1.0f, 0.0f, 1.0f);
    audio_->pauseAllEffects();
    EXPECT_TRUE(audio_->isEffectPlaying(looped)); // paused, not ended
    const unsigned other = audio_->playEffect(file("tone.wav"), true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(other, 0u);
    audio_->resumeAllEffects();
    EXPECT_TRUE(audio_->isEffectPlaying(looped));
    EXPECT_TRUE(audio_->isEffectPlaying(other));
}

TEST_F(AudioTest, VolumesStayBetweenZeroAndOne) {
    audio_->setEffectsVolume(1.7f);
    EXPECT_FLOAT_EQ(audio_->getEffectsVolume(), 1.0f);
    audio_->setEffectsVolume(-2.0f);
    EXPECT_FLOAT_EQ(audio_->getEffectsVolume(), 0.0f);
    audio_->setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio_->getBackgroundMusicVolume(), 0.25f);
}

TEST_F(AudioTest, MusicOfEachFormatLoopsPausesAndStops) {
    for (const char* name : {"tone.mp3", "tone.wav", "tone.m4a"}) {
        SCOPED_TRACE(name);
        audio_->playBackgroundMusic(file(name), true);
        EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
        SDL_Delay(400); // longer than the tone: it has looped
        EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
        audio_->pauseBackgroundMusic();
        EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
        audio_->resumeBackgroundMusic();
        EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
        audio_->stopBackgroundMusic();
        EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    }
}

TEST_F(AudioTest, DecodedMusicLeavesEffectsTheirChannels) {
    audio_->playBackgroundMusic(file("tone.m4a"), true);
    const unsigned effect = audio_->playEffect(file("tone.wav"), true, 1.0f, 0.0f, 1.0f);
    audio_->stopAllEffects();
    audio_->pauseAllEffects();
    EXPECT_FALSE(audio_->isEffectPlaying(effect));
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, BrokenMusicWarnsAndPlaysNothing) {
    sdltest::LogCapture log;
    audio_->playBackgroundMusic(file("broken.m4a"), true);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    EXPECT_EQ(log.warnings(), 1);
}

TEST_F(AudioTest, FileNamesAreFoundAmongTheAssets) {
    eng::testing::Headless::Options options;
    options.assetDir = dir_->path();
    eng::testing::Headless headless(options); // installs the asset folder
    // As a host has the sounds looked up among the files it installs.
    const eng::FileSystem& files = eng::Director::getInstance().getFileSystem();
    audio_->setPathResolver([&files](const std::string& name) { return sdl::SdlAudio::soundPath(name, &files); });
    const unsigned id = audio_->playEffect("tone.m4a", true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(audio_->isEffectPlaying(id));
    audio_->playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    audio_->stopBackgroundMusic();
}

// Sent nowhere, as a headless run's sounds are, every sound is accounted for as if it played,
// and none is decoded: a file that exists gets an id whatever it holds, a missing one the
// same warning as ever, and no audio device is opened at all.
TEST(AudioSentNowhere, AccountsForEverySoundAndDecodesNone) {
    sdltest::TempDir dir;
    ASSERT_TRUE(sdltest::writeTone(dir.file("tone.m4a")));
    writeNoSound(dir.file("broken.m4a"));
    sdltest::LogCapture log;
    sdl::SdlAudio audio(sdl::SdlAudio::Output::Nowhere);
    EXPECT_FALSE(audio.isOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    struct Case {
        const char* file;
        bool played;
    };
    std::set<unsigned> ids;
    for (const Case& c : {Case{"tone.m4a", true}, Case{"broken.m4a", true}, Case{"tone.m4a", true}, Case{"missing.m4a", false}}) {
        SCOPED_TRACE(c.file);
        const unsigned id = audio.playEffect(dir.file(c.file), false, 1.0f, 0.0f, 1.0f);
        EXPECT_EQ(id != 0, c.played);
        if (id) {
            EXPECT_TRUE(ids.insert(id).second) << "every play its own id";
        }
    }
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_EQ(log.countContaining("cannot decode " + dir.file("missing.m4a") + ": no such file"), 1);

    audio.playBackgroundMusic(dir.file("broken.m4a"), true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic(dir.file("missing.mp3"), true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(log.countContaining("cannot play music " + dir.file("missing.mp3") + ": no such file"), 1);
    EXPECT_EQ(log.warnings(), 2);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The desktop program and the page have the platform's audio look the game's sounds up among
// the assets they install, wherever that folder is.
TEST(PlatformAudio, FindsTheSoundsTheGamePlaysByNameAmongTheHostsAssets) {
    sdltest::TempDir assets;
    for (const char* name : {"Tap sound.wav", "blip.wav"}) ASSERT_TRUE(sdltest::writeTone(assets.file(name), 0.05));
    sdl::PlatformOptions options;
    options.headless = true;
    auto platform = sdl::createPlatform(options);
    ASSERT_NE(platform, nullptr);
    EXPECT_FALSE(sdl::hasSound(*platform)); // headless: accounted for, never heard
    Audio& audio = *platform->audio();
    {
        sdltest::LogCapture log;
        EXPECT_EQ(audio.playEffect("Tap sound.wav"), 0u) << "the assets are not beside the program";
        EXPECT_EQ(log.warnings(), 1);
    }
    const FileSystem files(assets.path() + "/", assets.path() + "/data/");
    sdl::findSoundsAmong(*platform, files);
    sdltest::LogCapture log;
    EXPECT_NE(audio.playEffect("blip.wav"), 0u);
    audio.playBackgroundMusic("blip.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_EQ(log.warnings(), 0);
}

TEST(AudioWithoutDevice, StaysSilentButKeepsIds) {
    sdltest::TempDir dir;
    ASSERT_TRUE(sdltest::writeTone(dir.file("tone.wav"), 0.05));
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    std::unique_ptr<sdl::SdlAudio> audio;
    {
        sdltest::LogCapture log;
        audio = std::make_unique<sdl::SdlAudio>();
        EXPECT_EQ(log.warnings(), 1);
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    EXPECT_FALSE(audio->isOpen());
    const unsigned a = audio->playEffect(dir.file("tone.wav"));
    const unsigned b = audio->playEffect(dir.file("tone.wav"));
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    sdltest::LogCapture log;
    EXPECT_EQ(audio->playEffect(dir.file("missing.wav")), 0u);
    EXPECT_EQ(log.warnings(), 1);
    audio->stopEffect(a);
    audio->playBackgroundMusic(dir.file("tone.wav"), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

} // namespace
