// Fitting the screens to the host's squeeze: which frames ask the host, what they print, how
// far and how fast the screen is squeezed, and that later screens take the answer at once.
#include <string>
#include <vector>

#include "Classes/GameApplication.h"
#include "Classes/Globals.h"
#include "Classes/Loading_Screen.h"
#include "Classes/Main_screen.h"
#include "engine/runtime/Director.h"
#include "engine/services/JavaCall.h"
#include "tests/game/GameTestSupport.h"

namespace {

using eng::testing::Headless;

class Fitting : public gametest::GameTest {};

// Picks the squeeze's own lines out of everything a frame logs. "call=" catches both the
// "continues" and the "not zero" line.
bool isFittingLine(const std::string& line)
{
    for (const char* part : {"call=", "Get Scale Height", "VIEW_SCALE"})
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// One frame, and the fitting lines it printed.
std::vector<std::string> stepFrame(Headless& h)
{
    // The log only grows during a step, so whatever lies beyond this size afterwards was printed
    // by this one frame.
    const size_t before = h.logLines().size();
    h.step();
    std::vector<std::string> lines;
    for (size_t i = before; i < h.logLines().size(); ++i)
        if (isFittingLine(h.logLines()[i])) lines.push_back(h.logLines()[i]);
    return lines;
}

using Lines = std::vector<std::string>;

TEST_F(Fitting, LoadingScreenAsksUntilTheHostAnswersThenSqueezesOverOneSecond)
{
    Headless h;
    // 1.0 counts as no answer yet, so the screen has to ask three times before it gets 0.9.
    gametest::installHost(h.host(), {1.0f, 1.0f, 0.9f});
    GameApplication app;
    h.launch(app);

    // Frames one to three each ask and print the reply. The fourth notices that 0.9 is an answer
    // and asks no more, and the fifth starts the squeeze.
    EXPECT_EQ(stepFrame(h), (Lines{"Get Scale Height 1.000000", "continues call= 1.000000"}));
    EXPECT_EQ(stepFrame(h), (Lines{"Get Scale Height 1.000000", "continues call= 1.000000"}));
    EXPECT_EQ(stepFrame(h), (Lines{"Get Scale Height 0.900000", "continues call= 0.900000"}));
    EXPECT_EQ(h.host().count("getScaleLevel"), 3);
    EXPECT_EQ(stepFrame(h), (Lines{"not zero call= 0.900000"}));
    auto* screen = gametest::runningScreen<Loading_Screen>();
    ASSERT_NE(screen, nullptr);
    // Noticing the answer does not move anything yet; the scale is still whole after the fourth
    // frame.
    EXPECT_EQ(screen->getScaleY(), 1.0f);
    EXPECT_EQ(stepFrame(h), (Lines{"zarvel_VIEW_SCALE= 0.900000"}));
    EXPECT_EQ(h.host().count("getScaleLevel"), 3) << "no more questions once answered";

    // Thirty frames are half of the one-second squeeze, so the scale should be near 1 - 0.1 / 2 =
    // 0.95. The bounds leave room for a frame or two either way.
    h.step(30);
    EXPECT_GT(screen->getScaleY(), 0.92f);
    EXPECT_LT(screen->getScaleY(), 0.98f);
    // Makes 61 frames in all, one more than the squeeze takes, so it has reached its end.
    h.step(31);
    EXPECT_FLOAT_EQ(screen->getScaleY(), 0.9f);
    EXPECT_FLOAT_EQ(screen->getScaleX(), 1.0f);
    // It shrinks towards its top edge: the top stays, the bottom rises by a tenth.
    const eng::Vec2 top = screen->convertToWorldSpace({512, 768});
    // At 0.9 the 768 units shrink to 691.2, which leaves the bottom edge at 76.8.
    const eng::Vec2 bottom = screen->convertToWorldSpace({512, 0});
    EXPECT_NEAR(top.x, 512, 1e-3);
    EXPECT_NEAR(top.y, 768, 1e-3);
    EXPECT_NEAR(bottom.y, 76.8, 1e-3);

    h.step(120);
    EXPECT_TRUE(stepFrame(h).empty()) << "quiet once squeezed";
}

TEST_F(Fitting, TheTitleScreenTakesAnEarlierAnswerFromItsFirstFrameWithoutAsking)
{
    Headless h;
    gametest::installHost(h.host(), {0.9f});
    GameApplication app;
    h.launch(app);
    h.stepSeconds(9.0f);
    ASSERT_FLOAT_EQ(scale_view, 0.9f);
    // Forgets the loading screen's own questions and lines, so the checks at the end concern only
    // what follows.
    h.host().clear();
    h.clearLog();

    Main_screen* title = nullptr;
    for (int frame = 0; frame < 120 && !title; ++frame) {
        h.step();
        title = gametest::runningScreen<Main_screen>();
        // Both of the director's scenes are searched after every step, so the title is caught on
        // the first frame it appears in either. Looking only at the running one could find it
        // later, when a gradual squeeze might already have finished.
        if (!title) title = gametest::findNode<Main_screen>(eng::Director::getInstance().getOutgoingScene());
    }
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.9f) << "squeezed in its first frame";
    EXPECT_FLOAT_EQ(title->getScaleX(), 1.0f);
    h.stepSeconds(3.0f);
    EXPECT_FLOAT_EQ(title->getScaleY(), 0.9f);
    EXPECT_EQ(h.host().count("getScaleLevel"), 0);
    EXPECT_FALSE(h.logged("zarvel_VIEW_SCALE")) << "nothing left to squeeze";
}

// Hosts that do not give a usable answer: the screen keeps asking, or takes the answer as it is.
struct HostCase {
    const char* what;
    // When false, the method is removed after the host is installed, and the row's answer is never
    // given.
    bool hasMethod;
    float answer;
    float expectedScaleY;
    bool keepsAsking;
};
// Only 1.0 means "ask again". Zero and negative numbers differ from it, so they are accepted and
// become the scale as they are.
const HostCase hostCases[] = {
    {"no getScaleLevel", false, 0, 1.0f, true},
    {"always 1.0", true, 1.0f, 1.0f, true},
    {"zero", true, 0.0f, 0.0f, false},
    {"negative", true, -0.5f, -0.5f, false},
};

TEST_F(Fitting, UnusableAnswersAreKeptAskingForOrTakenUnchanged)
{
    for (const HostCase& c : hostCases) {
        SCOPED_TRACE(c.what);
        // scale_view outlives the game object. Without this, the answer from one row would be
        // taken by the next as already given.
        resetGameGlobals();
        Headless h;
        gametest::installHost(h.host(), {c.answer});
        if (!c.hasMethod) h.host().remove(HostActivityClassName, "getScaleLevel", "()F");
        GameApplication app;
        h.launch(app);
        // 180 frames, which is where the counts below come from, and long enough for a one-second
        // squeeze to end.
        h.stepSeconds(3.0f);
        auto* screen = gametest::runningScreen<Loading_Screen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_FLOAT_EQ(screen->getScaleY(), c.expectedScaleY);
        if (c.keepsAsking) {
            EXPECT_EQ(h.countLogged("continues call= 1.000000"), 180) << "one line a frame";
            // A host without the method never reaches the line that prints its reply, yet the
            // screen still logs that it continues, once a frame.
            EXPECT_EQ(h.countLogged("Get Scale Height"), c.hasMethod ? 180 : 0);
            EXPECT_FALSE(h.logged("not zero call="));
        } else {
            // One reply is enough: the asking stops and a single squeeze is started.
            EXPECT_EQ(h.countLogged("continues call="), 1);
            EXPECT_EQ(h.countLogged("zarvel_VIEW_SCALE="), 1);
        }
    }
}

} // namespace
