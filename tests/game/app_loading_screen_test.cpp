// The loading screen as a child sees it: the sky, the three birds crossing it, the loading
// picture growing in, the fade to the title screen after ten seconds; and that it takes no
// input.
#include <string>
#include <vector>

#include "Classes/GameApplication.h"
#include "Classes/Globals.h"
#include "Classes/Loading_Screen.h"
#include "Classes/Main_screen.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/services/RecordingAudio.h"
#include "tests/game/GameTestSupport.h"

namespace {

using eng::Vec2;
using eng::testing::Headless;

// Runs the whole game headless and checks the loading screen at chosen moments against figures
// worked out here. The constructor launches the game and keeps the running screen in a pointer
// that the tests share; stepTo then moves the frame clock on. That clock only goes forward, so the
// times within a test must rise. Once the fade has ended the pointer is out of date, and the tests
// ask for the running screen again.
class LoadingScreen : public gametest::GameTest {
protected:
    explicit LoadingScreen(Headless::Options o = {}, std::vector<float> squeezeAnswers = {1.0f}) : h(o)
    {
        gametest::installHost(h.host(), squeezeAnswers);
        h.launch(app);
        h.step(); // the first scene comes in with the first frame
        // ASSERT macros cannot be used in a constructor, so each test that reads through this
        // pointer first checks it for null.
        screen = gametest::runningScreen<Loading_Screen>();
    }
    // To `seconds` after the launch (frames of 1/60 s).
    void stepTo(double seconds)
    {
        // The half rounds to the nearest frame, so 5.05 s is frame 303 even if the product falls
        // just short. Frames count from the launch, not from the call; a time already passed steps
        // nothing.
        const auto frame = static_cast<uint64_t>(seconds * 60 + 0.5);
        while (h.frame() < frame) h.step();
    }

    // Declared before the app, so it is built first and destroyed last.
    Headless h;
    GameApplication app;
    Loading_Screen* screen = nullptr;
};

void expectNear(Vec2 actual, Vec2 expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// This screen's own placement: (W/768 x, H/1024 y), here on 1024 x 768.
constexpr Vec2 placed(float x, float y) { return {x * 1024.0f / 768.0f, y * 768.0f / 1024.0f}; }

// One bird's path: from start to target in the given seconds, then again and again from restart to
// the same target in the same time.
struct Flight {
    Vec2 start, target, restart;
    float seconds;
};
// In design units bird 1 goes from (-40, 488.1) to (1026.7, 705), then sets out again from (-280,
// 487.5). That second, longer crossing is the faster one, about 4.4 units a frame across.
const Flight flights[] = {
    {placed(-30, 650.772095f), placed(770, 940), placed(-210, 650), 5.0f},
    {placed(-120, 700.772095f), placed(770, 740), placed(-30, 650), 5.5f},
    {placed(-210, 500.772095f), placed(770, 840), placed(-120, 650), 6.0f},
};

Vec2 along(Vec2 from, Vec2 to, float share) { return from + (to - from) * share; }

TEST_F(LoadingScreen, SkyFillsTheWindowAtItsCentre)
{
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->background->getFileName(), "Cloth_Dry_bg_1.png");
    EXPECT_EQ(screen->background->getPosition(), Vec2(512, 384));
    EXPECT_EQ(screen->getAnchorPoint(), Vec2(0.5f, 1.0f));
    const eng::Rect sky = screen->background->getBoundingBox();
    EXPECT_EQ(sky, eng::Rect(0, 0, 1024, 768));
}

TEST_F(LoadingScreen, BirdsFlyAcrossAndComeBackFromTheLeft)
{
    ASSERT_NE(screen, nullptr);
    // One frame of flight is under 5 design units; allow one frame either way.
    const float oneFrame = 5.0f;
    for (size_t i = 0; i < 3; ++i) expectNear(screen->birds[i]->getPosition(), flights[i].start, oneFrame);

    stepTo(2.5);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("bird " + std::to_string(i + 1));
        const Flight& f = flights[i];
        // Bird 1 is halfway at 2.5 of its 5 s, near (493.3, 596.5).
        expectNear(screen->birds[i]->getPosition(), along(f.start, f.target, 2.5f / f.seconds), oneFrame);
        EXPECT_TRUE(screen->birds[i]->isVisible());
        EXPECT_EQ(screen->birds[i]->getScaleX(), 1.0f);
    }

    // Bird 1 reaches (1026.7, 705), just past the right edge, and flies back hidden.
    stepTo(5.05);
    EXPECT_FALSE(screen->birds[0]->isVisible());
    // Strictly between the two ends three frames after arrival: the way back is a quick move, not
    // a jump, which is why the bird has to be hidden.
    EXPECT_LT(screen->birds[0]->getPositionX(), flights[0].target.x);
    EXPECT_GT(screen->birds[0]->getPositionX(), flights[0].restart.x);

    stepTo(5.5);
    const Flight& f = flights[0];
    EXPECT_TRUE(screen->birds[0]->isVisible());
    // The crossing takes 5.0 s and the hidden return 0.1 s, so at 5.5 s the second crossing is 0.4
    // s old: a share of 0.08, x about -175.5.
    expectNear(screen->birds[0]->getPosition(), along(f.restart, f.target, 0.4f / f.seconds), oneFrame);
}

TEST_F(LoadingScreen, BirdsFlapTheirWingsFiveFramesASecond)
{
    ASSERT_NE(screen, nullptr);
    // Each picture lasts 0.2 s and is sampled in the middle, so a frame of drift does not matter.
    // At 3.5 s, 17 pictures have passed, three full rounds and two more, which gives the third.
    const std::pair<double, const char*> pictures[] = {
        {0.1, "Bird-1.png"}, {0.3, "Bird-2.png"}, {0.5, "Bird-3.png"}, {0.7, "Bird-4.png"},
        {0.9, "Bird-5.png"}, {1.1, "Bird-1.png"}, {3.5, "Bird-3.png"},
    };
    for (const auto& [seconds, file] : pictures) {
        stepTo(seconds);
        for (eng::Sprite* bird : screen->birds) EXPECT_EQ(bird->getFileName(), file) << "at " << seconds << " s";
    }
}

TEST_F(LoadingScreen, LoadingPictureAppearsAfterThreeSecondsAndIsFullSizeAtSix)
{
    ASSERT_NE(screen, nullptr);
    eng::Sprite* loading = screen->loading_picture;
    EXPECT_EQ(loading->getPosition(), placed(384, 480));
    stepTo(1.2);
    // The pictures already change while the sprite is still unseen.
    EXPECT_EQ(loading->getFileName(), "Loading-3.png");
    EXPECT_FALSE(gametest::isShown(loading));
    stepTo(2.95);
    EXPECT_FALSE(gametest::isShown(loading));
    stepTo(4.5);
    EXPECT_TRUE(gametest::isShown(loading));
    // Growth is even from 3 s to 6 s, so 4.5 s gives half size. One frame adds about 0.0056,
    // within the tolerance.
    EXPECT_NEAR(loading->getScaleX(), 0.5f, 0.01f);
    EXPECT_NEAR(loading->getScaleY(), 0.5f, 0.01f);
    stepTo(6.05);
    EXPECT_FLOAT_EQ(loading->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(loading->getScaleY(), 1.0f);
    stepTo(8.0);
    EXPECT_FLOAT_EQ(loading->getScaleX(), 1.0f);
    EXPECT_EQ(loading->getFileName(), "Loading-1.png");
}

TEST_F(LoadingScreen, FadesIntoTheTitleScreenAfterTenSeconds)
{
    eng::Director& director = eng::Director::getInstance();
    stepTo(9.95);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_NE(gametest::runningScreen<Loading_Screen>(), nullptr);

    // The frame limits in both loops end the test with a failure, not a hang, if the fade never
    // starts or never finishes.
    uint64_t started = 0;
    while (!director.isInTransition() && h.frame() < 700) h.step();
    started = h.frame();
    EXPECT_NEAR(double(started), 600.0, 2.0) << "switch at 10.0 s";
    while (director.isInTransition() && h.frame() < 800) h.step();
    EXPECT_NEAR(double(h.frame() - started), 60.0, 2.0) << "a fade of 1.0 s";
    EXPECT_NE(gametest::runningScreen<Main_screen>(), nullptr);
    EXPECT_EQ(gametest::runningScreen<Loading_Screen>(), nullptr);
    EXPECT_EQ(director.getOutgoingScene(), nullptr);
}

TEST_F(LoadingScreen, TouchesAndTheBackKeyDoNothing)
{
    ASSERT_NE(screen, nullptr);
    h.step();
    // Log, host calls and sounds from the launch are dropped, so whatever is found below came
    // after this point.
    h.clearLog();
    h.host().clear();
    h.audio().clear();
    const Vec2 places[] = {{512, 384}, {10, 10}, {1000, 700}, {512, 400}, {30, 650}};
    for (const Vec2& p : places) h.tap(p.x, p.y);
    h.drag({100, 100}, {900, 600});
    h.key(eng::KeyCode::Back);
    h.step();

    // Only the squeeze question goes on, once a frame.
    for (const std::string& line : h.logLines())
        EXPECT_TRUE(line.rfind("continues call=", 0) == 0 || line.rfind("Get Scale Height", 0) == 0) << line;
    for (const auto& call : h.host().calls()) EXPECT_EQ(call.method, "getScaleLevel");
    EXPECT_TRUE(h.audio().effectsPlayed().empty());
    EXPECT_EQ(gametest::runningScreen<Loading_Screen>(), screen);
    EXPECT_FALSE(eng::Director::getInstance().isInTransition());
}

// The 960 x 640 window: a 480 x 320 design area, shown whole. Positions and pictures carry
// the grid's scale; the layer itself only takes the host's squeeze.
class SmallPhoneLoadingScreen : public LoadingScreen {
protected:
    // Static because it runs as an argument to the base constructor, before this object's own part
    // exists.
    static Headless::Options smallPhone()
    {
        Headless::Options o;
        o.frame = {960, 640};
        return o;
    }
    SmallPhoneLoadingScreen() : LoadingScreen(smallPhone(), {0.9f}) {}
};

TEST_F(SmallPhoneLoadingScreen, FillsTheWindowAndSqueezesOnlyByTheHostsAnswer)
{
    ASSERT_NE(screen, nullptr);
    h.step();
    // The squeeze is not applied yet in these first frames; it shows in the check two seconds
    // later.
    EXPECT_EQ(screen->getScaleX(), 1.0f);
    EXPECT_EQ(screen->getScaleY(), 1.0f);
    // The two factors differ, 0.469 and 0.417: the 4:3 picture is stretched to the 3:2 window, not
    // cropped.
    const float sx = 480.0f / 1024.0f, sy = 320.0f / 768.0f;
    EXPECT_EQ(screen->background->getPosition(), Vec2(240, 160));
    EXPECT_FLOAT_EQ(screen->background->getScaleX(), sx);
    EXPECT_FLOAT_EQ(screen->background->getScaleY(), sy);
    expectNear(screen->birds[1]->getPosition(), Vec2(-120 * 480.0f / 768.0f, 700.772095f * 320.0f / 1024.0f), 5.0f);

    // The sky covers the window from corner to corner.
    const eng::Rect sky = screen->background->getBoundingBox();
    // View coordinates run downwards from the top, so the sky's lower left corner is at y 640.
    expectNear(h.worldToView(screen->convertToWorldSpace(sky.origin)), {0, 640}, 0.5f);
    expectNear(h.worldToView(screen->convertToWorldSpace({sky.maxX(), sky.maxY()})), {960, 0}, 0.5f);

    h.stepSeconds(2.0f);
    EXPECT_FLOAT_EQ(screen->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 0.9f);
    expectNear(h.worldToView(screen->convertToWorldSpace({sky.maxX(), sky.maxY()})), {960, 0}, 0.5f);
    // The layer's anchor is at its top edge, so squeezing leaves the top in place and lifts the
    // bottom to 640 * 0.9 = 576. The sky rectangle is in the layer's own coordinates and stays
    // valid after the scaling.
    expectNear(h.worldToView(screen->convertToWorldSpace(sky.origin)), {0, 576}, 0.5f);

    // The title screen that follows: the same fit, squeezed from its start.
    h.stepSeconds(8.5f);
    // About 10.5 s after the launch, midway through the fade, the title screen already counts as
    // the running one.
    auto* title = gametest::runningScreen<Main_screen>();
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.9f);
    EXPECT_EQ(title->main_bg->getPosition(), Vec2(240, 160));
    EXPECT_FLOAT_EQ(title->main_bg->getScaleX(), sx);
    EXPECT_FLOAT_EQ(title->main_bg->getScaleY(), sy);
}

} // namespace
