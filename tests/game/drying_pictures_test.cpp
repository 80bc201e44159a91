// The drying screen drawn with real pixels by the SDL backend, at the start, at night and at
// the end: the day sky, the night sky with the moon and the wet clothes, the day back with the
// line empty; and the photo, which leaves out the camera button and the opened panel.
//
// With FW_SCREENSHOT_DIR set, the three pictures and the photo are also written there.
#include <cstdlib>
#include <filesystem>

#include "DryingPlay.h"
#include "PictureFile.h"
#include "engine/sdl/SdlHostApi.h"
#include "engine/services/FileSystem.h"

using namespace drying_test;
using gametest::PictureFile;
using gametest::sameColour;

namespace {

class DryingPictures : public ::testing::Test {
protected:
    std::unique_ptr<eng::Platform> platform = eng::sdl::createPlatform({.headless = true, .audio = false});

    // Draws the next frame and saves it as `name` in the writable folder (and in
    // FW_SCREENSHOT_DIR when set).
    PictureFile shoot(DryingScreen& s, const std::string& name)
    {
        eng::Director::getInstance().requestDraw();
        s.h.step();
        const std::string file = (std::filesystem::path(s.h.writableDir()) / name).string();
        EXPECT_TRUE(eng::sdl::saveScreenshot(*platform, file));
        keep(file);
        return PictureFile(file);
    }
    static void keep(const std::string& file)
    {
        if (const char* dir = std::getenv("FW_SCREENSHOT_DIR"))
            std::filesystem::copy_file(file, std::filesystem::path(dir) / std::filesystem::path(file).filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    static PictureFile asset(const char* file)
    {
        return PictureFile(eng::Director::getInstance().getFileSystem().fullPathForAsset(file));
    }
};

TEST_F(DryingPictures, StartNightAndEnd)
{
    ASSERT_NE(platform, nullptr);
    eng::testing::Headless::Options options;
    options.platform = platform.get();
    DryingScreen s(options);
    s.h.step();
    const PictureFile day = asset("Cloth_Dry_bg_1.png");
    const PictureFile night = asset("Cloth_Dry_bg.png");
    ASSERT_EQ(day.width, 1024);
    ASSERT_EQ(night.width, 1024);

    // A bare spot of sky, left of the sun's rays and above the clothes; the place of cloth 1.
    const int skyX = 100, skyY = 740;
    const int clothX = 109, clothY = 528;

    const PictureFile start = shoot(s, "drying_start.png");
    ASSERT_EQ(start.width, 1024);
    ASSERT_EQ(start.height, 768);
    EXPECT_TRUE(sameColour(start.atDesign(skyX, skyY), day.atDesign(skyX, skyY)));
    EXPECT_TRUE(sameColour(start.atDesign(clothX, clothY), day.atDesign(clothX, clothY))); // nothing hung

    for (int k = 1; k <= 4; ++k)
        s.hangAndWait();
    const uint64_t hung = s.hang();
    s.stepUntil(hung, 7.5f);
    const PictureFile dark = shoot(s, "drying_night.png");
    EXPECT_TRUE(sameColour(dark.atDesign(skyX, skyY), night.atDesign(skyX, skyY)));
    EXPECT_LT(gametest::brightness(dark.atDesign(skyX, skyY)), gametest::brightness(start.atDesign(skyX, skyY)));
    EXPECT_FALSE(sameColour(dark.atDesign(584, 751), night.atDesign(584, 751)));   // the moon is out
    EXPECT_FALSE(sameColour(dark.atDesign(clothX, clothY), night.atDesign(clothX, clothY))); // a wet cloth

    s.stepUntil(hung, 11.5f);
    for (int k = 1; k <= 5; ++k) {
        s.takeDown(k);
        s.h.stepSeconds(3.1f);
    }
    ASSERT_TRUE(setting_Dry->is_panel_open);
    const PictureFile end = shoot(s, "drying_end.png");
    EXPECT_TRUE(sameColour(end.atDesign(skyX, skyY), day.atDesign(skyX, skyY)));
    EXPECT_TRUE(sameColour(end.atDesign(clothX, clothY), day.atDesign(clothX, clothY))); // the line is empty

    // The photo shows the background where the camera button and the panel's toggle stand.
    s.tap(s.view->camera_button);
    for (int i = 0; i < 3; ++i) {
        eng::Director::getInstance().requestDraw();
        s.h.step();
    }
    const std::string photoFile = (std::filesystem::path(s.h.writableDir()) / CompletionPopup::photoFile).string();
    keep(photoFile);
    const PictureFile photo(photoFile);
    ASSERT_EQ(photo.width, 1024);
    EXPECT_TRUE(sameColour(photo.atDesign(skyX, skyY), end.atDesign(skyX, skyY)));
    const eng::Vec2 toggle = setting_Dry->setting_btn->getParent()->convertToWorldSpace(
        setting_Dry->setting_btn->getPosition());
    struct Spot {
        const char* what;
        int x, y;
    } hidden[] = {{"camera button", 950, 360}, {"settings toggle", int(toggle.x), int(toggle.y)}};
    for (const Spot& spot : hidden) {
        SCOPED_TRACE(spot.what);
        EXPECT_FALSE(sameColour(end.atDesign(spot.x, spot.y), day.atDesign(spot.x, spot.y)));
        EXPECT_TRUE(sameColour(photo.atDesign(spot.x, spot.y), day.atDesign(spot.x, spot.y)));
    }
}

// A cloth taken down while still wet, in the middle of the night: the line shows the night sky
// where it hung, and the next cloth still hangs wet.
TEST_F(DryingPictures, AWetClothTakenDownLeavesTheLine)
{
    ASSERT_NE(platform, nullptr);
    eng::testing::Headless::Options options;
    options.platform = platform.get();
    DryingScreen s(options);
    s.h.step();
    const PictureFile night = asset("Cloth_Dry_bg.png");
    for (int k = 1; k <= 4; ++k)
        s.hangAndWait();
    const uint64_t hung = s.hang();
    s.stepUntil(hung, 4.0f);
    s.takeDown(1);
    s.stepUntil(hung, 7.5f);
    const PictureFile dark = shoot(s, "drying_wet_take_down.png");
    struct Spot {
        const char* what;
        int x, y;
        bool bare;
    } spots[] = {{"cloth 1", 109, 528, true}, {"cloth 1 by the line", 109, 600, true},
                 {"cloth 2", 284, 600, false}, {"cloth 5", 871, 600, false}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        EXPECT_EQ(sameColour(dark.atDesign(spot.x, spot.y), night.atDesign(spot.x, spot.y)), spot.bare);
    }
}

} // namespace
