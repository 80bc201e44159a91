// The voice first in the mix: what SDL's disk driver receives while a leading voice plays over
// music and an effect. Each sound is a pure tone of its own, so that the file tells them apart.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/sdl/SdlAudio.h"

using namespace eng;

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A mono 16-bit WAV of a sine at `hz`, faded over 5 ms at both ends.
void writeSine(const std::string& path, double hz, double seconds, double amplitude) {
    const int n = int(seconds * kRate);
    std::vector<int16_t> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double fade = std::min({1.0, i / (0.005 * kRate), (n - 1 - i) / (0.005 * kRate)});
        s[size_t(i)] = int16_t(std::lround(32767 * amplitude * fade * std::sin(2 * kPi * hz * i / kRate)));
    }
    std::ofstream f(path, std::ios::binary);
    const auto put32 = [&f](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    const auto put16 = [&f](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    put32(uint32_t(36 + 2 * n));
    f.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    f.write("data", 4);
    put32(uint32_t(2 * n));
    f.write(reinterpret_cast<const char*>(s.data()), std::streamsize(2 * n));
}

// The amplitude of the tone at `hz` in the left channel over [from, from + length) (Goertzel).
double toneLevel(const std::vector<int16_t>& stereo, double hz, size_t from, size_t length) {
    const double w = 2 * kPi * hz / kRate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + length && 2 * i < stereo.size(); ++i) {
        const double s0 = stereo[2 * i] / 32768.0 + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / double(length);
}

double decibels(double ratio) { return 20 * std::log10(std::max(ratio, 1e-9)); }

struct Recording {
    std::vector<int16_t> samples; // interleaved stereo
    size_t voiceStart = 0, voiceEnd = 0; // frames where the voice's tone is heard
};

// Music at 2 kHz (volume 0.5), a looping effect at 1 kHz (gain 0.8) and, once a third of a second
// has been mixed, a voice at 300 Hz for 0.4 s; recorded until two seconds after the voice.
Recording record(const sdltest::TempDir& dir, float duckDecibels, bool voiceLeads) {
    const std::string out = dir.file(voiceLeads ? "mix-led.raw" : "mix-plain.raw");
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1); // about ten times as fast as it plays
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
    {
        sdl::SdlAudio audio;
        EXPECT_TRUE(audio.isOpen());
        if (voiceLeads) audio.setLeadingVoices({dir.file("voice.wav")}, duckDecibels);
        audio.playBackgroundMusic(dir.file("music.wav"), true);
        audio.setBackgroundMusicVolume(0.5f);
        EXPECT_NE(audio.playEffect(dir.file("effect.wav"), true, 1.0f, 0.0f, 0.8f), 0u);
        audio.waitUntilMixed(1.0 / 3.0);
        EXPECT_NE(audio.playEffect(dir.file("voice.wav")), 0u);
        audio.waitUntilMixed(audio.secondsMixed() + 2.5);
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    Recording r;
    std::ifstream f(out, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    r.samples.resize(bytes.size() / 2);
    std::memcpy(r.samples.data(), bytes.data(), r.samples.size() * 2);
    constexpr size_t window = kRate / 100;
    for (size_t at = 0; 2 * (at + window) <= r.samples.size(); at += window) {
        if (toneLevel(r.samples, 300, at, window) > 0.05) {
            if (r.voiceStart == 0) r.voiceStart = at;
            r.voiceEnd = at + window;
        }
    }
    return r;
}

class AudioDucking : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new sdltest::TempDir();
        writeSine(dir_->file("music.wav"), 2000, 4.0, 0.3);
        writeSine(dir_->file("effect.wav"), 1000, 4.0, 0.3);
        writeSine(dir_->file("voice.wav"), 300, 0.4, 0.5);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static sdltest::TempDir* dir_;
};
sdltest::TempDir* AudioDucking::dir_ = nullptr;

TEST_F(AudioDucking, MusicAndEffectsStepBackWhileTheVoiceSpeaksAndReturnAfterIt) {
    const Recording led = record(*dir_, 12.0f, true);
    ASSERT_GT(led.voiceStart, size_t(kRate / 4)) << "the voice is heard after the music and the effect began";
    ASSERT_GT(led.voiceEnd, led.voiceStart + size_t(kRate * 3 / 10));
    const size_t before = led.voiceStart - kRate / 5, span = kRate / 10;
    const size_t during = led.voiceStart + kRate / 10; // past the music's buffer of delay
    const size_t after = led.voiceEnd + kRate;           // a second after the voice
    // (tone, what it is) against its own level before the voice
    const struct {
        double hz;
        const char* what;
    } cases[] = {{1000, "the effect"}, {2000, "the music"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double level = toneLevel(led.samples, c.hz, before, span);
        EXPECT_GT(level, 0.05) << "heard before the voice";
        EXPECT_NEAR(decibels(toneLevel(led.samples, c.hz, during, span) / level), -12.0, 1.0);
        EXPECT_NEAR(decibels(toneLevel(led.samples, c.hz, after, span) / level), 0.0, 0.5);
    }
    EXPECT_NEAR(toneLevel(led.samples, 1000, before, span), 0.3 * 0.8, 0.02) << "the effect's gain is kept";
    EXPECT_NEAR(toneLevel(led.samples, 2000, before, span), 0.3 * 0.5, 0.02) << "the music's volume is kept";
    EXPECT_NEAR(toneLevel(led.samples, 300, during, span), 0.5, 0.02) << "the voice itself is not ducked";
}

TEST_F(AudioDucking, WithoutLeadingVoicesNothingIsDucked) {
    const Recording plain = record(*dir_, 12.0f, false);
    ASSERT_GT(plain.voiceEnd, plain.voiceStart);
    const size_t span = kRate / 10;
    for (double hz : {1000.0, 2000.0}) {
        SCOPED_TRACE(hz);
        const double level = toneLevel(plain.samples, hz, plain.voiceStart - kRate / 5, span);
        EXPECT_NEAR(decibels(toneLevel(plain.samples, hz, plain.voiceStart + kRate / 10, span) / level), 0.0, 0.5);
    }
}

} // namespace
