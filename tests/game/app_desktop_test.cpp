// The desktop program's own parts: its scripts, its command line and its stand-in host.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/AdmobHelper.h"
#include "Classes/Globals.h"
#include "host/DesktopHost.h"
#include "host/Number.h"
#include "host/Options.h"
#include "host/Script.h"
#include "host/ScriptedRun.h"
#include "engine/services/JavaCall.h"
#include "tests/game/GameTestSupport.h"

namespace {

using desktop::ScriptEvent;
using Kind = ScriptEvent::Kind;

// Parses a script held in memory, so a case needs no file. The messages expected below show the
// parser naming such a text "script" and following that with the line number.
bool parse(const std::string& text, std::vector<ScriptEvent>& events, std::string& error)
{
    std::istringstream in(text);
    return desktop::parseScript(in, events, error);
}

// Nine lines give seven events, because the comment line and the blank one make none. The indent,
// the trailing comment and the uneven spacing on the third line must not disturb its values.
TEST(DesktopScript, ReadsEveryKindOfEventWithCommentsAndBlankLines)
{
    const std::string script = "# the title screen\n"
                               "\n"
                               "  0.5 down 10 20   # finger on the play button\n"
                               "0.6 move 11.5 21\n"
                               "0.7 up 12 22\n"
                               "11 tap 500 468\n"
                               "12 back\n"
                               "13 background\n"
                               "14.25 foreground\n";
    std::vector<ScriptEvent> events;
    std::string error;
    // This has to stop the test on failure, as does the size check after it: the lines below index
    // into events without looking at its length.
    ASSERT_TRUE(parse(script, events, error)) << error;
    ASSERT_EQ(events.size(), 7u);
    const Kind kinds[] = {Kind::Down, Kind::Move, Kind::Up, Kind::Tap, Kind::Back, Kind::Background, Kind::Foreground};
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].kind, kinds[i]) << i;
    // The times and positions compared here are halves, quarters or whole numbers, which floating
    // point holds exactly, so plain equality is enough.
    EXPECT_EQ(events[0].seconds, 0.5);
    EXPECT_EQ(events[0].x, 10.0f);
    EXPECT_EQ(events[0].y, 20.0f);
    EXPECT_EQ(events[0].line, 3);
    EXPECT_EQ(events[1].x, 11.5f);
    EXPECT_EQ(events[6].seconds, 14.25);
}

// Each case pins the whole message, so a change of wording in the parser has to be made here too.
// A good line before the bad one, or blank lines, shows that the number belongs to the bad line
// itself.
TEST(DesktopScript, ABadLineIsNamedByItsNumberAndWhatIsWrong)
{
    // A time such as 1e300 is a readable number and is refused for its size, while nan is refused
    // as no time at all. The two cases with a token of 1 << 20 characters check that a message
    // quotes only its beginning, and the last of them that a byte order mark is not quoted with
    // it.
    const std::pair<std::string, std::string> cases[] = {
        {"1 tap 5 5\nsoon tap 5 5\n", "script:2: bad time 'soon'"},
        {"-1 back\n", "script:1: time -1 is before the start"},
        {"1\n", "script:1: an event is missing after the time"},
        {"\n\n2 jump 1 2\n", "script:3: unknown event 'jump' (down, move, up, tap, back, background, foreground, next, previous, choose, hover)"},
        {"1 tap 5\n", "script:1: 'tap' needs x and y"},
        {"1 down 5 6 7\n", "script:1: unexpected '7' after 'down'"},
        {"1 back now\n", "script:1: unexpected 'now' after 'back'"},
        {"1 move x 6\n", "script:1: bad x 'x'"},
        {"1 up 5 6px\n", "script:1: bad y '6px'"},
        {"nan back\n", "script:1: bad time 'nan'"},
        {"1e300 back\n", "script:1: time 1e300 is after the longest run (10000000 s)"},
        {"1 tap 5 5\n10000000.5 tap 5 5\n", "script:2: time 10000000.5 is after the longest run (10000000 s)"},
        {"1 tap 1e300 5\n", "script:1: x, y 1e300 5 are too far from the window"},
        {"1 down 5 -2e6\n", "script:1: x, y 5 -2e6 are too far from the window"},
        {"1 back " + std::string(1 << 20, '7') + "\n",
         "script:1: unexpected '7777777777777777777777777777777777777777...' after 'back'"},
        {"\xEF\xBB\xBF" + std::string(1 << 20, '1') + "x back\n",
         "script:1: bad time '1111111111111111111111111111111111111111...'"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        // The text is cut to 60 characters because two of the cases are over a million long and
        // would flood the failure output.
        EXPECT_FALSE(parse(text, events, error)) << text.substr(0, 60);
        EXPECT_EQ(error, message);
    }
}

TEST(DesktopScript, AByteOrderMarkBeforeTheFirstLineIsRead)
{
    std::vector<ScriptEvent> events;
    std::string error;
    // The literal is split after the mark because a hex escape takes every hex digit that follows:
    // written in one piece, the 0 of 0.5 would become part of \xBF.
    ASSERT_TRUE(parse("\xEF\xBB\xBF" "0.5 tap 512 384\n11.5 back\n", events, error)) << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].seconds, 0.5);
    EXPECT_FALSE(parse("1 back\n\xEF\xBB\xBF" "2 back\n", events, error)) << "only before the first line";
}

// A script that cannot be read is an error, never an empty script.
TEST(DesktopScript, AScriptFileThatCannotBeReadOrIsEndlessIsAnError)
{
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The three cases fail at different points: a folder exists but cannot be read as a file,
    // /dev/zero never comes to an end and has to be stopped by the size limit, and the last path
    // does not exist. The reasons after the colon are the system's own error texts.
    const std::pair<std::string, std::string> cases[] = {
        {folder, "script: cannot read " + folder + ": Is a directory"},
        {"/dev/zero", "script: /dev/zero is longer than 16 MB"},
        {folder + "/no-such-script-here", "script: cannot read " + folder + "/no-such-script-here: No such file or directory"},
    };
    for (const auto& [path, message] : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(desktop::readScript(path, events, error)) << path;
        EXPECT_EQ(error, message);
    }
}

TEST(DesktopScript, EventsLandOnTheFirstFrameAtOrAfterTheirTimeAndTapsLiftOneFrameLater)
{
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(parse("1.0 back\n0 down 1 1\n0.5 tap 3 4\n0.51 move 2 2\n0.5 background\n", events, error));
    const auto plan = desktop::planFrames(events);
    // At 60 frames a second, 0.5 s is frame 30 and 0.51 s is 30.6, rounded up to 31. The tap
    // becomes a Down on 30 and an Up on 31. Events that share a frame keep the script's order: the
    // tap's Down before the background, and its Up before the move written after it.
    const std::vector<std::pair<uint64_t, Kind>> expected = {
        {0, Kind::Down}, {30, Kind::Down}, {30, Kind::Background}, {31, Kind::Up}, {31, Kind::Move}, {60, Kind::Back},
    };
    ASSERT_EQ(plan.size(), expected.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        EXPECT_EQ(plan[i].frame, expected[i].first) << i;
        EXPECT_EQ(plan[i].event.kind, expected[i].second) << i;
    }
    EXPECT_EQ(plan[3].event.x, 3.0f) << "the tap lifts where it came down";
    // The run goes on for 2 s after the latest event, which here is the back at 1.0 s, although it
    // is written first. A script without events gets 12 s.
    EXPECT_EQ(desktop::defaultRunLength(events), 3.0);
    EXPECT_EQ(desktop::defaultRunLength({}), 12.0);
}

// Puts a program name in front, since the first argument of a command line is not an option. The
// list is taken by value, so the caller's case stays as it was. No null pointer follows the last
// argument, so the count alone marks the end.
bool parseArgs(std::vector<const char*> args, desktop::Options& o, std::string& error)
{
    args.insert(args.begin(), "frandelwickery");
    return desktop::parseOptions(int(args.size()), args.data(), o, error);
}

// The desktop program and the page both take their run's length from here.
TEST(DesktopScript, ARunLastsItsSecondsOrUntilItsLastScreenshotAndNoScreenshotFallsAfterIt)
{
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(parse("4 back\n", events, error));
    struct Case {
        std::vector<const char*> args;
        bool usable;
        double seconds;
    };
    // The script's only event is at 4 s, so a run without --seconds lasts 6 s unless a later
    // screenshot stretches it. A chosen --seconds is not stretched: a screenshot at exactly 3 s
    // fits a run of 3 s, one at 3.1 s is refused.
    const Case cases[] = {
        {{"--headless"}, true, 6.0},                                                  // 2 s after the last event
        {{"--headless", "--screenshot", "9.5:a.png"}, true, 9.5},                     // the screenshot's time
        {{"--headless", "--screenshot", "1:a.png"}, true, 6.0},                       // within the run
        {{"--headless", "--seconds", "3", "--screenshot", "3:a.png"}, true, 3.0},     // at its end
        {{"--headless", "--seconds", "3", "--screenshot", "3.1:a.png"}, false, 0.0},  // after its end
    };
    for (const Case& c : cases) {
        desktop::Options o;
        // The options must parse even in the refused case: a screenshot after the end can only be
        // judged once the script's events are known, so that refusal belongs to runLength.
        ASSERT_TRUE(parseArgs(c.args, o, error)) << error;
        double seconds = 0;
        error.clear();
        EXPECT_EQ(desktop::runLength(o, events, seconds, error), c.usable) << c.args.back();
        if (c.usable) EXPECT_EQ(seconds, c.seconds) << c.args.back();
        else EXPECT_NE(error.find("after the end of the run"), std::string::npos) << error;
    }
}

TEST(DesktopOptions, ReadsEveryOption)
{
    desktop::Options o;
    std::string error;
    // One command line holds everything, --headless included, because several of the options are
    // refused without it. It mixes the two ways of giving a value, "--log=FILE" and "--seed 42",
    // and repeats --screenshot to show that each one is kept, in order.
    ASSERT_TRUE(parseArgs({"--window", "960x640", "--fullscreen", "--squeeze", "1,1,0.9", "--data-dir", "/tmp/d",
                           "--log=/tmp/l.txt", "--seed", "42", "--verbose", "--software", "--headless", "--seconds", "3.5",
                           "--script", "s.txt", "--screenshot", "1.5:a.png", "--screenshot", "3:b c.png", "--draw-every-frame",
                           "--null-platform", "--frame-times", "f.txt", "--easy-hands", "--scan", "--scan-seconds", "2.5"},
                          o, error))
        << error;
    EXPECT_EQ(o.window, eng::Size(960, 640));
    EXPECT_TRUE(o.windowChosen);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.squeeze, (std::vector<float>{1, 1, 0.9f}));
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.logFile, "/tmp/l.txt");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_TRUE(o.verbose && o.software && o.headless && o.drawEveryFrame && o.nullPlatform);
    EXPECT_EQ(o.seconds, 3.5);
    EXPECT_EQ(o.scriptFile, "s.txt");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].seconds, 3.0);
    EXPECT_EQ(o.screenshots[1].file, "b c.png");
    EXPECT_EQ(o.frameTimesFile, "f.txt");
    EXPECT_TRUE(o.aids.easyHands && o.aids.scan);
    EXPECT_EQ(o.aids.scanSeconds, 2.5f);
}

// The browser build reads floating-point numbers with strtod: it must take and refuse what
// from_chars does, which the desktop uses.
TEST(DesktopNumbers, TheBrowsersReadingTakesWhatFromCharsTakes)
{
    // By itself strtod would skip a leading space and take a plus sign, hexadecimal, inf and nan,
    // all of which from_chars refuses here, so the decimal reader has to turn them away first.
    // 1e999 is well formed but too large for a double and must fail in both.
    const std::pair<const char*, bool> cases[] = {
        {"3.5", true},  {"0", true},     {"-2", true},   {".5", true},   {"1e3", true},  {"2.", true},
        {"", false},    {" 1", false},   {"1 ", false},  {"+1", false},  {"0x10", false}, {"1e", false},
        {"inf", false}, {"nan", false},  {"1e999", false}, {"1,5", false}, {"abc", false},
    };
    for (const auto& [text, good] : cases) {
        double fromChars = -7, decimal = -7;
        EXPECT_EQ(desktop::readNumber(std::string_view(text), fromChars), good) << "'" << text << "'";
        EXPECT_EQ(desktop::readDecimalNumber(text, decimal), good) << "'" << text << "'";
        if (good) {
            EXPECT_EQ(decimal, fromChars) << "'" << text << "'";
        }
    }
}

TEST(DesktopOptions, RefusesWhatItCannotUse)
{
    // The option cases that need --headless leave it out and have nothing else wrong, while the
    // bad values of --seconds and --screenshot come with it, so the value is what gets refused.
    // 0x640 is a width of zero, not a hexadecimal number. 1e300 fits a double and fails the run
    // limit, printed back as 1e+300; 1e309 does not fit, so it is quoted as typed.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--window", "960"}, "--window: '960' is not WIDTHxHEIGHT in pixels, e.g. 960x640"},
        {{"--window", "0x640"}, "--window: '0x640' is not WIDTHxHEIGHT in pixels, e.g. 960x640"},
        {{"--squeeze", "1,,2"}, "--squeeze: '1,,2' is not comma-separated numbers above 0 and at most 1, e.g. 1,1,0.9"},
        // A squeeze of nothing or less is a black screen; more than 1 pushes the picture's bottom out.
        {{"--squeeze", "0"}, "--squeeze: '0' is not comma-separated numbers above 0 and at most 1, e.g. 1,1,0.9"},
        {{"--squeeze", "-1"}, "--squeeze: '-1' is not comma-separated numbers above 0 and at most 1, e.g. 1,1,0.9"},
        {{"--squeeze=1,0.9,1.5"}, "--squeeze: '1,0.9,1.5' is not comma-separated numbers above 0 and at most 1, e.g. 1,1,0.9"},
        {{"--seed"}, "--seed: needs a whole number"},
        {{"--headless", "--seconds", "0"}, "--seconds: '0' is not a positive number of seconds"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot: 'a.png' is not SECONDS:FILE, e.g. 3.5:loading.png"},
        {{"--script", "s.txt"}, "--script: only for --headless runs"},
        {{"--draw-every-frame"}, "--draw-every-frame: only for --headless runs"},
        {{"--null-platform"}, "--null-platform: only for --headless runs"},
        {{"--frame-times", "f.txt"}, "--frame-times: only for --headless runs"},
        {{"--colour"}, "unknown option '--colour' (see --help)"},
        {{"--scan-seconds", "0.1"}, "--scan-seconds: '0.1' is not seconds from 0.5 to 10"},
        {{"--scan-seconds=fast"}, "--scan-seconds: 'fast' is not seconds from 0.5 to 10"},
        {{"--headless", "--seconds", "1e300"}, "--seconds: 1e+300 s is past the longest run (10000000 s)"},
        {{"--headless", "--seconds", "3.07e17"}, "--seconds: 3.07e+17 s is past the longest run (10000000 s)"},
        {{"--headless", "--screenshot", "1e300:x.png"}, "--screenshot: 1e+300 s is past the longest run (10000000 s)"},
        {{"--headless", "--seconds", "1e309"}, "--seconds: '1e309' is not a positive number of seconds"},
    };
    for (const auto& [args, message] : cases) {
        desktop::Options o;
        std::string error;
        EXPECT_FALSE(parseArgs(args, o, error)) << message;
        EXPECT_EQ(error, message);
    }
}

// The test framework builds a new fixture for each test, so every test starts with its own
// headless engine, and neither the installed host nor the logged lines carry over to the next.
class DesktopHost : public gametest::GameTest {
protected:
    eng::testing::Headless h;
};

TEST_F(DesktopHost, AnswersEveryBridgeCallAndLogsItsName)
{
    desktop::HostBehaviour behaviour;
    behaviour.squeeze = {1.0f, 0.8f};
    desktop::installDesktopHost(h.host(), behaviour);
    AdmobHelper::moreGames();
    AdmobHelper::submitScore(3);
    EXPECT_TRUE(h.logged("host: moreGames"));
    EXPECT_TRUE(h.logged("host: Submit_Score"));
    // Goes through the game's own table of host methods, so a method added there without an answer
    // in the desktop host fails here. Name and signature must both match.
    for (const auto& m : AdmobHelper::hostMethods()) {
        eng::JavaMethod found;
        EXPECT_TRUE(h.host().lookUp(HostActivityClassName, m.method, m.signature, found)) << m.method;
    }

    // The squeeze list has two entries but is asked four times: the answers come in turn, and the
    // last one, 0.8, repeats once the list has run out.
    const float expected[] = {1.0f, 0.8f, 0.8f, 0.8f};
    for (float answer : expected) {
        AdmobHelper::getScale_View();
        EXPECT_EQ(scale_view, answer);
    }
    EXPECT_EQ(h.countLogged("host: getScaleLevel"), 4);
}

TEST_F(DesktopHost, TheExitDialogLeavesOnlyWhenThePlayerSaysSo)
{
    // Both answers are tried, so the test shows that the player is asked exactly once either way
    // and that leave runs only after a yes.
    for (bool yes : {false, true}) {
        int asked = 0;
        bool left = false;
        desktop::HostBehaviour behaviour;
        // The callbacks hold references to this round's locals. They may be called only until the
        // round ends, and the next install, in the following round or after the loop, puts other
        // behaviour in their place before the dialog is opened again.
        behaviour.askToLeave = [&] {
            ++asked;
            return yes;
        };
        behaviour.leave = [&] { left = true; };
        desktop::installDesktopHost(h.host(), behaviour);
        AdmobHelper::exitDialog();
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(left, yes);
    }
    desktop::installDesktopHost(h.host(), {}); // headless: nobody to ask
    // The dialogs of the loop were logged as well, and the comparison below is with the whole log,
    // so it has to start empty.
    h.clearLog();
    AdmobHelper::exitDialog();
    // With no callbacks set, the call leaves its name in the log and nothing else. The name is
    // compared exactly as the host logs it, so its spelling has to stay the same on both sides.
    EXPECT_EQ(h.logLines(), std::vector<std::string>{"host: extiDialog"});
}

} // namespace
