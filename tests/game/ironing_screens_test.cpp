// The ironing screen drawn with real pixels by the SDL backend at the key moments: the start,
// the girl ironing the first cloth, the cloth waiting for its taps, the last cloth waiting and
// the end. What the child sees changes where the play says.
// With FW_SCREENSHOT_DIR set, the pictures are also kept there for looking at.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "IroningPlay.h"
#include "engine/sdl/SdlPlatform.h"

using namespace ironing_test;

namespace {

// A PNG read back as RGBA, rows top first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    explicit Picture(const std::string& path)
    {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded)
            return;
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
    // A design point (y up) of the 1024 x 768 screen.
    eng::Color4B at(float x, float y) const
    {
        const uint8_t* p = &rgba[(size_t(768 - 1 - int(y)) * width + int(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

bool same(eng::Color4B a, eng::Color4B b)
{
    return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
}

TEST(IroningScreens, StartIroningAndEndAsTheChildSeesThem)
{
    auto platform = eng::sdl::createPlatform({.headless = true, .audio = false});
    ASSERT_NE(platform, nullptr);
    eng::testing::Headless::Options options;
    options.platform = platform.get();
    IroningScreen s(options);

    const char* keep = std::getenv("FW_SCREENSHOT_DIR");
    const std::filesystem::path folder = keep ? keep : s.h.writableDir();
    auto shoot = [&](const char* name) {
        eng::Director::getInstance().requestDraw();
        s.h.step();
        const std::string file = (folder / name).string();
        EXPECT_TRUE(eng::sdl::saveScreenshot(*platform, file));
        return Picture(file);
    };

    s.h.stepSeconds(0.5f);
    const Picture start = shoot("ironing_start.png");
    s.stepUntil(s.layOnBoard(), 1.0f);
    const Picture ironing = shoot("ironing_mid.png");
    s.h.stepSeconds(2.0f);
    const Picture tapping = shoot("ironing_tapping.png");
    s.tapBoardCloth();
    s.tapBoardCloth();
    s.tapBoardCloth();
    while (s.view->cloth_no < 5)
        s.ironCloth();
    s.h.stepSeconds(0.5f);
    shoot("ironing_last_cloth_waits.png");
    s.ironCloth();
    s.h.stepSeconds(2.0f);
    const Picture end = shoot("ironing_end.png");
    ASSERT_EQ(start.width, 1024);
    ASSERT_EQ(ironing.width, 1024);
    ASSERT_EQ(end.width, 1024);

    // The iron at rest leaves the right of the board while the girl irons, and comes back.
    EXPECT_FALSE(same(start.at(840, 280), ironing.at(840, 280)));
    EXPECT_TRUE(same(start.at(840, 280), end.at(840, 280)));
    // The first cloth lies on the board under the iron.
    EXPECT_FALSE(same(start.at(409, 130), ironing.at(409, 130)));
    // Ironed, it lies slid towards the child.
    EXPECT_FALSE(same(start.at(159, 130), tapping.at(159, 130)));
    EXPECT_TRUE(same(start.at(409, 130), tapping.at(409, 130)));
    // At the end the shelf is empty where the first cloth waited.
    EXPECT_FALSE(same(start.at(660, 520), end.at(660, 520)));
    EXPECT_TRUE(same(ironing.at(729, 533), start.at(729, 533))) << "the second cloth still waits mid-ironing";
}

} // namespace
