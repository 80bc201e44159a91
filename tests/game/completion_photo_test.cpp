// The saved photo, drawn with real pixels by the SDL backend: 1024 x 768 with alpha, upright,
// the washing screen as the child saw it but without the camera button and the settings panel,
// on the tablet and, the whole screen filling the picture, on a small phone.
#include <filesystem>

#include "Classes/GameApplication.h"
#include "PictureFile.h"
#include "ScreenAndPhoto.h"
#include "WashingPlay.h"
#include "engine/services/FileSystem.h"
#include "engine/sdl/SdlHostApi.h"
#include "engine/testing/FileSizeLimit.h"

using namespace washing_test;

namespace {

using gametest::PictureFile;
using gametest::sameColour;

TEST(CompletionPhoto, SavedUprightWithoutTheCameraAndThePanel)
{
    auto platform = eng::sdl::createPlatform({.headless = true, .audio = false});
    ASSERT_NE(platform, nullptr);
    eng::testing::Headless::Options options;
    options.platform = platform.get();
    WashingScreen s(options);
    s.h.step(2);

    // The screen as the child sees it, just before the camera touch.
    const std::string screenFile = gametest::saveScreen(s.h, *platform);
    ASSERT_FALSE(screenFile.empty());

    s.tap(s.view->camera_button);
    const PictureFile photo(gametest::drawWhileThePhotoIsTaken(s.h));
    const PictureFile screen(screenFile);
    const PictureFile background(eng::Director::getInstance().getFileSystem().fullPathForAsset("ClothWash_baground.png"));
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
        EXPECT_TRUE(sameColour(photo.at(spot.x, spot.row), screen.at(spot.x, spot.row)));
    }
    // Turned upside down the photo would not match: the top and the bottom differ.
    EXPECT_FALSE(sameColour(screen.at(562, 768 - 634), screen.at(562, 634)));

    // Where the camera button and the panel's toggle stand, the photo shows the background.
    struct Hidden {
        const char* what;
        int x, row;
    } hidden[] = {{"camera button", 950, 768 - 680}, {"settings toggle", 70, 768 - 700}};
    for (const Hidden& spot : hidden) {
        SCOPED_TRACE(spot.what);
        EXPECT_FALSE(sameColour(screen.at(spot.x, spot.row), background.at(spot.x, spot.row)));
        EXPECT_TRUE(sameColour(photo.at(spot.x, spot.row), background.at(spot.x, spot.row)));
    }
}

// The disk is full when the next photo is taken: the photo of before stays whole, nothing is
// left beside it, one warning says it, and the game goes on with its popup.
TEST(CompletionPhoto, OnAFullDiskTheLastPhotoStaysAndOneWarningSaysSo)
{
    auto platform = eng::sdl::createPlatform({.headless = true, .audio = false});
    ASSERT_NE(platform, nullptr);
    eng::testing::Headless::Options options;
    options.platform = platform.get();
    WashingScreen s(options);
    s.h.step(2);
    const std::string file = (std::filesystem::path(s.h.writableDir()) / "Image_Save.png").string();
    ASSERT_TRUE(eng::sdl::saveScreenshot(*platform, file));
    const auto before = std::filesystem::file_size(file);

    s.h.clearLog();
    {
        eng::testing::FileSizeLimit disk(0);
        s.tap(s.view->camera_button);
        gametest::drawWhileThePhotoIsTaken(s.h);
    }
    EXPECT_EQ(s.h.countLogged("warning: "), 1);
    EXPECT_EQ(s.h.countLogged("warning: cannot write " + file + ".tmp"), 1);
    EXPECT_EQ(std::filesystem::file_size(file), before);
    EXPECT_EQ(PictureFile(file).width, 1024) << "the photo of before reads whole";
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    s.h.stepSeconds(1.0f);
    EXPECT_FLOAT_EQ(s.view->popup.popup_layer->getScaleX(), 1.0f) << "the popup opens all the same";
}

// A phone of 960 x 640 pixels plays on the 480 x 320 grid: the photo is still 1024 x 768 and
// holds the whole screen, stretched over the whole picture, not a corner of it.
TEST(CompletionPhoto, OnASmallPhoneTheWholeScreenFillsThePicture)
{
    constexpr float windowW = 960, windowH = 640;
    auto platform = eng::sdl::createPlatform({.window = {windowW, windowH}, .headless = true, .audio = false});
    ASSERT_NE(platform, nullptr);
    resetGameGlobals();
    eng::testing::Headless::Options options;
    options.platform = platform.get();
    eng::testing::Headless h(options);
    gametest::installHost(h.host());
    GameApplication app;
    h.launch(app);
    ASSERT_EQ(eng::Director::getInstance().getWinSize(), eng::Size(480, 320));
    auto scene = ClothWash_view::createScene();
    auto* view = gametest::findNode<ClothWash_view>(scene.get());
    h.run(scene);
    h.step(2);

    const std::string screenFile = gametest::saveScreen(h, *platform);
    ASSERT_FALSE(screenFile.empty());

    gametest::tap(h, gametest::viewCentre(h, view->camera_button));
    const PictureFile photo(gametest::drawWhileThePhotoIsTaken(h));
    const PictureFile screen(screenFile);
    ASSERT_EQ(photo.width, 1024);
    ASSERT_EQ(photo.height, 768);
    EXPECT_TRUE(photo.hasAlpha);
    ASSERT_EQ(screen.width, int(windowW));
    ASSERT_EQ(screen.height, int(windowH));

    // Opaque all over: the background covers the whole screen, so it covers the whole photo.
    int transparent = 0;
    for (int row = 0; row < photo.height; ++row)
        for (int x = 0; x < photo.width; ++x)
            if (photo.at(x, row).a < 255) ++transparent;
    EXPECT_EQ(transparent, 0) << "pixels the screen did not reach";

    // A design point (x, row from the top) is at the same share of the photo as of the screen,
    // in every corner: the start button near the top, the basket near the bottom, the pile at
    // the left, the window at the right.
    struct Spot {
        const char* what;
        int x, row;
    } spots[] = {{"start button", 562, 768 - 634}, {"machine", 470, 768 - 440}, {"blue basket", 393, 768 - 180},
                 {"pile", 171, 768 - 153},         {"top of the background", 760, 10}, {"window", 905, 768 - 520},
                 {"floor at the right", 990, 768 - 60}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        const int sx = int(spot.x * windowW / 1024), sy = int(spot.row * windowH / 768);
        EXPECT_TRUE(sameColour(photo.at(spot.x, spot.row), screen.at(sx, sy), 16));
    }
    resetGameGlobals();
}

} // namespace
