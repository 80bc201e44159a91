// The ironing screen drawn with real pixels by the SDL backend at the key moments: the start,
// the girl ironing the first cloth, the cloth waiting for its taps, the last cloth waiting and
// the end. What the child sees changes where the play says.
// With FW_SCREENSHOT_DIR set, the pictures are also kept there for looking at.
#include <cstdlib>
#include <filesystem>

#include "IroningPlay.h"
#include "PictureFile.h"
#include "engine/sdl/SdlHostApi.h"

using namespace ironing_test;

namespace {

using gametest::PictureFile;

// A design point (y up) of the 1024 x 768 screen.
eng::Color4B at(const PictureFile& picture, float x, float y) { return picture.at(int(x), 768 - 1 - int(y)); }

// The same colour, whatever the alpha.
bool same(eng::Color4B a, eng::Color4B b)
{
    a.a = b.a = 0;
    return gametest::sameColour(a, b);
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
        return PictureFile(file);
    };

    s.h.stepSeconds(0.5f);
    const PictureFile start = shoot("ironing_start.png");
    s.stepUntil(s.layOnBoard(), 1.0f);
    const PictureFile ironing = shoot("ironing_mid.png");
    s.h.stepSeconds(2.0f);
    const PictureFile tapping = shoot("ironing_tapping.png");
    s.tapBoardCloth();
    s.tapBoardCloth();
    s.tapBoardCloth();
    while (s.view->cloth_no < 5)
        s.ironCloth();
    s.h.stepSeconds(0.5f);
    shoot("ironing_last_cloth_waits.png");
    s.ironCloth();
    s.h.stepSeconds(2.0f);
    const PictureFile end = shoot("ironing_end.png");
    ASSERT_EQ(start.width, 1024);
    ASSERT_EQ(ironing.width, 1024);
    ASSERT_EQ(end.width, 1024);

    // The iron at rest leaves the right of the board while the girl irons, and comes back.
    EXPECT_FALSE(same(at(start, 840, 280), at(ironing, 840, 280)));
    EXPECT_TRUE(same(at(start, 840, 280), at(end, 840, 280)));
    // The first cloth lies on the board under the iron.
    EXPECT_FALSE(same(at(start, 409, 130), at(ironing, 409, 130)));
    // Ironed, it lies slid towards the child.
    EXPECT_FALSE(same(at(start, 159, 130), at(tapping, 159, 130)));
    EXPECT_TRUE(same(at(start, 409, 130), at(tapping, 409, 130)));
    // At the end the shelf is empty where the first cloth waited.
    EXPECT_FALSE(same(at(start, 727, 604), at(end, 727, 604)));
    EXPECT_TRUE(same(at(ironing, 765, 604), at(start, 765, 604))) << "the second cloth still waits mid-ironing";
}

} // namespace
