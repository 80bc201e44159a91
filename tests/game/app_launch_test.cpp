// Launching the game: the design resolution each window gets, the first-launch keys in the
// settings file, the music, the first screen, and going to the background and back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Classes/GameApplication.h"
#include "Classes/Globals.h"
#include "Classes/Loading_Screen.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/View.h"
#include "engine/services/RecordingAudio.h"
#include "engine/services/Settings.h"
#include "tests/game/GameTestSupport.h"

namespace {

using eng::ResolutionPolicy;
using eng::Size;
using eng::testing::Headless;

class Launch : public gametest::GameTest {};

// Options for a window of the given size. The folder is where the settings are kept, and launches
// that share one see each other's file.
Headless::Options window(Size frame, std::string writableDir = {})
{
    Headless::Options o;
    o.frame = frame;
    o.writableDir = std::move(writableDir);
    return o;
}

struct WindowCase {
    Size window;
    Size design;
    ResolutionPolicy policy;
    // The expected value of the global isiphone5 after the launch.
    bool widePhone;
};
// Only four exact sizes get a small design. One pixel more, as in 1136 x 641, or the same width
// with another height, as in 960 x 540, falls back to 1024 x 768. ExactFit then stretches each
// axis by itself: 1280 x 720 gives 1.25 across and 0.9375 down.
const WindowCase windowCases[] = {
    {{1136, 640}, {568, 320}, ResolutionPolicy::ShowAll, true},
    {{568, 320}, {568, 320}, ResolutionPolicy::ShowAll, true},
    {{960, 640}, {480, 320}, ResolutionPolicy::ShowAll, false},
    {{480, 320}, {480, 320}, ResolutionPolicy::ShowAll, false},
    {{1024, 768}, {1024, 768}, ResolutionPolicy::ExactFit, false},
    {{1280, 720}, {1024, 768}, ResolutionPolicy::ExactFit, false},
    {{1920, 1080}, {1024, 768}, ResolutionPolicy::ExactFit, false},
    {{1024, 600}, {1024, 768}, ResolutionPolicy::ExactFit, false},
    {{960, 540}, {1024, 768}, ResolutionPolicy::ExactFit, false},
    {{1136, 641}, {1024, 768}, ResolutionPolicy::ExactFit, false},
};

TEST_F(Launch, EveryWindowGetsItsDesignResolution)
{
    for (const WindowCase& c : windowCases) {
        SCOPED_TRACE(std::to_string(int(c.window.width)) + " x " + std::to_string(int(c.window.height)));
        // The wide-phone flag is a global that the first two rows leave true; the rows after them
        // expect false.
        resetGameGlobals();
        Headless h(window(c.window));
        GameApplication app;
        ASSERT_TRUE(h.launch(app));

        const eng::Director& director = eng::Director::getInstance();
        ASSERT_NE(director.getView(), nullptr);
        EXPECT_EQ(director.getView()->getDesignResolutionSize(), c.design);
        EXPECT_EQ(director.getView()->getResolutionPolicy(), c.policy);
        EXPECT_EQ(director.getWinSize(), c.design);
        EXPECT_EQ(isiphone5, c.widePhone);
        // This line is logged only on the way to the 1024 x 768 design, so it also shows which
        // branch was taken.
        EXPECT_EQ(h.countLogged("zarvel and"), c.design == Size(1024, 768) ? 1 : 0);
    }
}

TEST_F(Launch, RunsAtSixtyFramesWithTheMusicAndShowsTheLoadingScreenAtOnce)
{
    Headless h;
    GameApplication app;
    ASSERT_TRUE(h.launch(app));
    eng::Director& director = eng::Director::getInstance();
    // The interval is a float widened to double. It is not the same number as 1.0 / 60, so the
    // exact comparison needs the same float literal.
    EXPECT_EQ(director.getAnimationInterval(), double(0.016666668f));

    EXPECT_EQ(h.audio().musicFile(), "Laundry_BG.mp3");
    EXPECT_TRUE(h.audio().isBackgroundMusicPlaying());
    // Stays false if the music was never started, and otherwise holds the loop flag of the latest
    // start.
    bool looped = false;
    for (const auto& call : h.audio().calls())
        if (call.name == "playBackgroundMusic") looped = call.loop;
    EXPECT_TRUE(looped);
    EXPECT_FLOAT_EQ(h.audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(h.audio().getEffectsVolume(), 1.0f);

    h.step();
    EXPECT_NE(gametest::runningScreen<Loading_Screen>(), nullptr);
    EXPECT_FALSE(director.isInTransition());
}

// A folder that outlives one run of the game, as the phone's app folder does.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the six X's in place and creates the folder, so it needs a writable
        // string of its own and two runs never share a name.
        std::string pattern = (std::filesystem::temp_directory_path() / "fw_launch_XXXXXX").string();
        // The slash at the end lets callers append a file name directly.
        path_ = std::string(mkdtemp(pattern.data())) + "/";
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST_F(Launch, FirstLaunchWritesBothKeysAndLaterLaunchesTouchNothing)
{
    TempFolder folder;
    std::string settingsFile;
    {
        Headless h(window({1024, 768}, folder.path()));
        GameApplication app;
        h.launch(app);
        // Copied out before the game is gone, since the file is opened again by path once this run
        // has ended.
        settingsFile = h.settings().path();
    }
    ASSERT_FALSE(settingsFile.empty());
    // A new Settings object reads the file, so the checks see what reached the disk and not what
    // the finished game held in memory.
    eng::Settings afterFirst(settingsFile);
    EXPECT_EQ(afterFirst.getIntegerForKey("temp"), 1);
    EXPECT_EQ(afterFirst.getIntegerForKey("level_open"), 1);
    // Looks for the key itself, which tells a missing key from one stored with some value.
    EXPECT_EQ(afterFirst.values().count("chack_lock_level"), 0u) << "the rating unlock is not written at launch";

    // Someone changed "level_open" since; a later launch must leave the file as it is.
    afterFirst.setIntegerForKey("level_open", 7);
    // Like the 7 above, a value the first launch did not write, so an overwrite or a reset would
    // show in the comparison at the end.
    afterFirst.setIntegerForKey("chack_lock_level", 2);
    ASSERT_TRUE(afterFirst.flush());
    const auto before = eng::Settings(settingsFile).values();
    {
        // Globals survive within the test program; a real second launch would start with fresh
        // ones.
        resetGameGlobals();
        Headless h(window({1024, 768}, folder.path()));
        GameApplication app;
        h.launch(app);
        // A few frames, so that writes made by the first screen would be noticed along with those
        // of the launch.
        h.step(5);
    }
    EXPECT_EQ(eng::Settings(settingsFile).values(), before);
}

TEST_F(Launch, ADamagedSettingsFileKeepsTheRatingUnlockAndIsSetAside)
{
    // Edited by hand on another system: CR LF endings, a line the game never wrote, no end.
    TempFolder folder;
    const std::string damaged = "frandelwickery-settings 1\r\nchack_lock_level 2\r\nvolume loud\r\n";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the game opens it. Binary mode keeps the CR LF pairs as written.
    std::ofstream(folder.path() + "settings.txt", std::ios::binary) << damaged;
    {
        Headless h(window({1024, 768}, folder.path()));
        GameApplication app;
        h.launch(app);
        h.step(2);
        EXPECT_EQ(h.countLogged("warning: settings:"), 1);
    }
    const eng::Settings after(folder.path() + "settings.txt");
    // The readable line is kept although the line after it is not, and the carriage return at its
    // end does not spoil the number.
    EXPECT_EQ(after.getIntegerForKey("chack_lock_level"), 2) << "the rating unlock survives the first-launch flush";
    EXPECT_EQ(after.getIntegerForKey("temp"), 1);
    EXPECT_EQ(after.getIntegerForKey("level_open"), 1);
    std::ifstream aside(folder.path() + "settings.txt.damaged", std::ios::binary);
    // The copy set aside must equal the original byte for byte, including the line that could not
    // be read.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
}

TEST_F(Launch, BackgroundStopsTheFramesAndForegroundResumesTheMusicEvenWithSoundOff)
{
    Headless h;
    gametest::installHost(h.host());
    GameApplication app;
    h.launch(app);
    h.step(30);
    eng::Director& director = eng::Director::getInstance();
    // The sound switched off, as a settings panel does it.
    music = 0;
    h.audio().setBackgroundMusicVolume(0);
    h.audio().setEffectsVolume(0);

    auto* screen = gametest::runningScreen<Loading_Screen>();
    ASSERT_NE(screen, nullptr);
    h.background();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_TRUE(h.audio().musicPaused());
    // A copy of the position, to compare with once the frames have been stepped.
    const eng::Vec2 birdAt = screen->birds[0]->getPosition();
    // The 30 frames before this one may have asked for the scale, so the count starts again from
    // zero.
    h.host().clear();
    h.step(120);
    EXPECT_EQ(screen->birds[0]->getPosition(), birdAt) << "nothing moves in the background";
    EXPECT_EQ(h.host().count("getScaleLevel"), 0) << "no polling in the background";

    // Leaves only the calls made by the return to the foreground to be counted.
    h.audio().clear();
    h.foreground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_FALSE(h.audio().musicPaused());
    int resumed = 0;
    // Each comparison adds 0 or 1, so a second resume would fail the check as surely as none.
    for (const auto& call : h.audio().calls()) resumed += call.name == "resumeBackgroundMusic";
    EXPECT_EQ(resumed, 1);
    // Coming back must not restore the volume that was set to zero above: the music runs again,
    // but unheard.
    EXPECT_FLOAT_EQ(h.audio().getBackgroundMusicVolume(), 0.0f) << "resumed, but silent";
    h.step(2);
    EXPECT_NE(screen->birds[0]->getPosition(), birdAt) << "the birds fly on";
}

} // namespace
