// The game in a window that is resized, maximised or made fullscreen after launch: the title
// screen's play button is drawn where the letterboxed picture puts it, and a tap there opens
// the level selection screen.
#include <algorithm>
#include <string>

#include "Classes/GameApplication.h"
#include "Classes/Level_Screen.h"
#include "Classes/Main_screen.h"
#include "engine/platform/NullPlatform.h"
#include "engine/runtime/Director.h"
#include "tests/game/GameTestSupport.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;

class WindowResize : public gametest::GameTest, public ::testing::WithParamInterface<Size> {};

// Where a design point lands in the window, worked out here from the launch window's shape:
// the 968 x 726 frame, as large as fits in the middle of the window, the 1024 x 768 design
// area stretched over it.
Vec2 inWindow(Size launch, Size window, Vec2 design)
{
    const float scale = std::min(window.width / launch.width, window.height / launch.height);
    const Rect frame((window.width - launch.width * scale) / 2, (window.height - launch.height * scale) / 2,
                     launch.width * scale, launch.height * scale);
    return {frame.origin.x + design.x * frame.size.width / 1024,
            frame.origin.y + (768 - design.y) * frame.size.height / 768};
}

TEST_P(WindowResize, ThePlayButtonIsWhereItIsDrawn)
{
    const Size launch{968, 726}; // the largest 4:3 window of a 1366 x 768 screen
    const Size window = GetParam();
    eng::NullPlatform platform(launch);
    eng::testing::Headless::Options o;
    o.platform = &platform;
    eng::testing::Headless h(o);
    gametest::installHost(h.host());
    GameApplication app;
    ASSERT_TRUE(h.launch(app));
    h.run(Main_screen::createScene());
    h.step(2);

    platform.setSurfaceSize(window);
    h.stepSeconds(1.2f);
    auto* title = gametest::runningScreen<Main_screen>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(eng::Director::getInstance().getWinSize(), Size(1024, 768)) << "the game's grid is kept";
    if (window != launch) {
        EXPECT_TRUE(h.logged("view: " + std::to_string(int(window.width)) + "x" + std::to_string(int(window.height))));
    }

    const Vec2 at = inWindow(launch, window, gametest::worldCentre(title->play_btn));
    h.tap(at.x, at.y);
    h.stepSeconds(1.5f);
    EXPECT_NE(gametest::runningScreen<Level_Screen>(), nullptr)
        << "a tap at (" << at.x << ", " << at.y << ") missed the play button";
}

// Wider and taller than the launch window, the whole screen, smaller, and its own size.
INSTANTIATE_TEST_SUITE_P(Windows, WindowResize,
                         ::testing::Values(Size(1600, 900), Size(700, 1000), Size(1366, 768), Size(500, 300),
                                           Size(968, 726)),
                         [](const auto& info) {
                             return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
                         });

} // namespace
