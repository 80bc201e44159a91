// The saved photo, drawn with real pixels by the SDL backend: 1024 x 768 with alpha, upright,
// the washing screen as the child saw it but without the camera button and the settings panel.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "WashingPlay.h"
#include "engine/services/FileSystem.h"
#include "engine/sdl/SdlPlatform.h"

using namespace washing_test;

namespace {

// A PNG read back as RGBA, rows top first.
struct Picture {
    int width = 0, height = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> rgba;

    explicit Picture(const std::string& path)
    {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded)
            return;
        hasAlpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format);
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        width = surface->w;
        height = surface->h;
        rgba.resize(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgba[size_t(y) * width * 4], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                        size_t(width) * 4);
        SDL_FreeSurface(surface);
    }
    eng::Color4B at(int x, int y) const
    {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

::testing::AssertionResult same(eng::Color4B a, eng::Color4B b, int tolerance = 6)
{
    if (std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
        std::abs(a.a - b.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << "," << int(a.a)
                                         << ") vs (" << int(b.r) << "," << int(b.g) << "," << int(b.b) << ","
                                         << int(b.a) << ")";
}

TEST(CompletionPhoto, SavedUprightWithoutTheCameraAndThePanel)
{
    auto platform = eng::sdl::createPlatform({.headless = true, .audio = false});
    ASSERT_NE(platform, nullptr);
    eng::testing::Headless::Options options;
    options.platform = platform.get();
    WashingScreen s(options);
    s.h.step(2);

    // The screen as the child sees it, just before the camera touch.
    const std::string screenFile = (std::filesystem::path(s.h.writableDir()) / "screen.png").string();
    eng::Director::getInstance().requestDraw();
    s.h.step();
    ASSERT_TRUE(eng::sdl::saveScreenshot(*platform, screenFile));

    s.tap(s.view->camera_button);
    for (int i = 0; i < 5; ++i) {
        eng::Director::getInstance().requestDraw();
        s.h.step();
    }

    const Picture photo((std::filesystem::path(s.h.writableDir()) / "Image_Save.png").string());
    const Picture screen(screenFile);
    const Picture background(eng::Director::getInstance().getFileSystem().fullPathForAsset("ClothWash_baground.png"));
    ASSERT_EQ(photo.width, 1024);
    ASSERT_EQ(photo.height, 768);
    EXPECT_TRUE(photo.hasAlpha);
    ASSERT_EQ(screen.width, 1024);
    ASSERT_EQ(background.width, 1024);
    ASSERT_EQ(background.height, 768);

    // Rows top first in both files; design y = 768 - row. The start button near the top and
    // the blue basket near the bottom are where the screen shows them: the photo is upright.
    struct Spot {
        const char* what;
        int x, row;
    } still[] = {{"start button", 562, 768 - 634}, {"machine", 470, 768 - 440}, {"blue basket", 393, 768 - 180},
                 {"pile", 171, 768 - 153}, {"top of the background", 760, 10}};
    for (const Spot& spot : still) {
        SCOPED_TRACE(spot.what);
        EXPECT_TRUE(same(photo.at(spot.x, spot.row), screen.at(spot.x, spot.row)));
    }
    // Turned upside down the photo would not match: the top and the bottom differ.
    EXPECT_FALSE(same(screen.at(562, 768 - 634), screen.at(562, 634)));

    // Where the camera button and the panel's toggle stand, the photo shows the background.
    struct Hidden {
        const char* what;
        int x, row;
    } hidden[] = {{"camera button", 950, 768 - 680}, {"settings toggle", 70, 768 - 700}};
    for (const Hidden& spot : hidden) {
        SCOPED_TRACE(spot.what);
        EXPECT_FALSE(same(screen.at(spot.x, spot.row), background.at(spot.x, spot.row)));
        EXPECT_TRUE(same(photo.at(spot.x, spot.row), background.at(spot.x, spot.row)));
    }
}

} // namespace
