// The SDL platform as a whole: a window of the asked size, events from SDL's queue, the clock.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/services/Audio.h"

using namespace eng;

namespace {

TEST(SdlPlatform, WindowedPlatformHasTheWindowSize) {
    // The tests run with SDL_VIDEODRIVER=offscreen, so the "window" is off screen too.
    sdl::PlatformOptions options;
    options.window = Size(640, 480);
    options.audio = false;
    auto platform = sdl::createPlatform(options);
    ASSERT_NE(platform, nullptr);
    EXPECT_FALSE(platform->isHeadless());
    EXPECT_EQ(platform->frameSize(), Size(640, 480));
    Renderer& r = *platform->renderer();
    r.clear(10, 20, 30, 255);
    EXPECT_TRUE(sdltest::near(sdltest::pixelAt(r, 5, 5), {10, 20, 30, 255}, 0));
    r.present();
    EXPECT_EQ(platform->audio(), nullptr);
}

TEST(SdlPlatform, EventsComeFromSdlsQueue) {
    auto platform = sdltest::headlessPlatform(sdltest::RendererKind::Software);
    ASSERT_NE(platform, nullptr);
    std::vector<InputEvent> events;
    platform->pollEvents(events); // whatever start-up left
    events.clear();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    platform->pollEvents(events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::TouchDown);
    EXPECT_EQ(events[0].location, Vec2(100, 50));
    EXPECT_EQ(events[1].type, InputEvent::Type::Quit);
}

TEST(SdlPlatform, ClockRunsForward) {
    auto platform = sdltest::headlessPlatform(sdltest::RendererKind::Software);
    ASSERT_NE(platform, nullptr);
    const double before = platform->now();
    SDL_Delay(20);
    EXPECT_GE(platform->now() - before, 0.015);
}

// Nobody hears a headless run: its audio opens no device, not even SDL's dummy one, and the
// sounds it is asked for still get their ids.
TEST(SdlPlatform, HeadlessAudioOpensNoDevice) {
    auto platform = sdltest::headlessPlatform(sdltest::RendererKind::Software, {1024, 768}, true);
    ASSERT_NE(platform, nullptr);
    ASSERT_NE(platform->audio(), nullptr);
    EXPECT_FALSE(sdl::hasSound(*platform));
    sdltest::TempDir dir;
    ASSERT_TRUE(sdltest::writeTone(dir.file("tone.wav"), 0.05));
    EXPECT_NE(platform->audio()->playEffect(dir.file("tone.wav")), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(SdlPlatform, OtherPlatformsHaveNoScreenshotOrRendererName) {
    class Other : public Platform {
    public:
        Size frameSize() const override { return {}; }
        Renderer* renderer() override { return nullptr; }
        Audio* audio() override { return nullptr; }
        void pollEvents(std::vector<InputEvent>&) override {}
        double now() const override { return 0; }
        bool isHeadless() const override { return true; }
    } other;
    EXPECT_FALSE(sdl::saveScreenshot(other, "/tmp/never.png"));
    EXPECT_EQ(sdl::rendererName(other), "");
}

} // namespace
