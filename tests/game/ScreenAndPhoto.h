#pragma once
// The photo tests draw the screen the child sees into a file, touch the camera and then let the
// frames pass in which the photo is taken; these helpers do both steps the same way for each.
#include <filesystem>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"
#include "engine/sdl/SdlHostApi.h"
#include "engine/testing/Headless.h"

namespace gametest {

// Draws one frame and saves it as `name` in the writable folder. Returns the file's path, or ""
// when the screenshot could not be saved.
inline std::string saveScreen(eng::testing::Headless& h, eng::Platform& platform, const char* name = "screen.png")
{
    const std::string file = (std::filesystem::path(h.writableDir()) / name).string();
    eng::Director::getInstance().requestDraw();
    h.step();
    return eng::sdl::saveScreenshot(platform, file) ? file : "";
}

// Draws the five frames in which the photo that a camera touch asked for is taken, and returns
// the path the photo is saved at.
inline std::string drawWhileThePhotoIsTaken(eng::testing::Headless& h)
{
    for (int i = 0; i < 5; ++i) {
        eng::Director::getInstance().requestDraw();
        h.step();
    }
    return (std::filesystem::path(h.writableDir()) / "Image_Save.png").string();
}

} // namespace gametest
