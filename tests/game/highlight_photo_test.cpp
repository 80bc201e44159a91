// The highlight is the keys' and never in a photo: the washing screen with the ring shown
// round a cloth, drawn by the SDL backend, and the photo taken then.
#include <filesystem>

#include "PictureFile.h"
#include "ScreenAndPhoto.h"
#include "WashingPlay.h"
#include "engine/sdl/SdlHostApi.h"

using namespace washing_test;

namespace {

using gametest::PictureFile;

// The ring's warm yellow, on screen.
bool ringYellow(eng::Color4B c) { return c.r > 200 && c.g > 150 && c.b < 110; }

TEST(HighlightPhoto, TheRingIsOnScreenButNotInThePhoto)
{
    auto platform = eng::sdl::createPlatform({.headless = true, .audio = false});
    ASSERT_NE(platform, nullptr);
    eng::testing::Headless::Options options;
    options.platform = platform.get();
    WashingScreen s(options);
    s.h.step(2);
    s.h.key(eng::KeyCode::Tab);
    s.h.step(2);
    eng::Sprite* ring = s.view->highlight.ring();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->isVisible());
    EXPECT_EQ(s.view->highlight.current(), s.view->image_cloths_pile[1]);

    const std::string screenFile = gametest::saveScreen(s.h, *platform);
    ASSERT_FALSE(screenFile.empty());

    s.tap(s.view->camera_button);
    const PictureFile photo(gametest::drawWhileThePhotoIsTaken(s.h));
    const PictureFile screen(screenFile);
    ASSERT_EQ(photo.width, 1024);
    ASSERT_EQ(screen.width, 1024);

    // The outer half of the ring's yellow band (clear of its light dashes), left of its centre
    // and up to the left, where it lies over the wall and the floor rather than over other
    // clothes (design units, rows top first).
    const eng::Vec2 c = ring->getPosition();
    const float rx = ring->getContentSize().width * ring->getScaleX() * 109 / 256;
    const float ry = ring->getContentSize().height * ring->getScaleY() * 109 / 256;
    const eng::Vec2 band[] = {{c.x - rx, c.y}, {c.x - rx * 0.7071f, c.y + ry * 0.7071f}};
    for (eng::Vec2 p : band) {
        const int x = int(p.x), row = 768 - int(p.y);
        SCOPED_TRACE("(" + std::to_string(x) + ", " + std::to_string(row) + ")");
        EXPECT_TRUE(ringYellow(screen.at(x, row)));
        EXPECT_FALSE(ringYellow(photo.at(x, row)));
    }
}

} // namespace
