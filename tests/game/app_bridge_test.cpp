// The bridge to the host activity: every operation calls its host method under its
// signature and prints its line; a host that lacks the method costs nothing but the call.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "Classes/AdmobHelper.h"
#include "Classes/Globals.h"
#include "engine/services/JavaCall.h"
#include "tests/game/GameTestSupport.h"

namespace {

using eng::testing::Headless;

// Lines that are exactly `line` (the facility's own report of a failed look-up names the
// method too).
int countLines(const Headless& h, const std::string& line)
{
    // std::count compares whole strings, so a log line that merely contains the text adds nothing
    // to the result.
    return static_cast<int>(std::count(h.logLines().begin(), h.logLines().end(), line));
}

// GoogleTest builds a new fixture for each test, so host methods removed by one test are installed
// again for the next.
class Bridge : public gametest::GameTest {
protected:
    // The body runs once h is constructed, although h is declared below. With no answers passed,
    // the host answers the scale question with 1, which the getScale_View row's expected line
    // relies on.
    Bridge() { gametest::installHost(h.host()); }
    Headless h;
};

// One row ties an operation to the single host call and the log line expected from it. The name
// serves only to label failures.
struct Operation {
    const char* name;
    // Holds plain static functions as well as lambdas, which supply arguments where an operation
    // needs them, as in submitScore(12).
    std::function<void()> call;
    // Compared character for character and often unlike the operation's name: showVideo calls
    // displayVideoAds. Two rows may share a method, as viewBoard and showLeaderboards do.
    const char* method;
    // JNI notation: "()V" takes and returns nothing, "(J)V" takes one 64-bit integer, "()F"
    // returns a float.
    const char* signature;
    const char* line; // "" when the operation prints nothing
};

// The tests below loop over this table, and its method and signature pairs must equal the list
// from AdmobHelper::hostMethods(), so an operation that calls a new host method needs an entry in
// both.
const Operation operations[] = {
    {"moreGames", AdmobHelper::moreGames, "moreGames", "()V", ""},
    {"rateUs", AdmobHelper::rateUs, "rateUs", "()V", ""},
    {"shareApp", AdmobHelper::shareApp, "shareApp", "()V", ""},
    {"ShareFb", AdmobHelper::ShareFb, "shareFb", "()V", "ShareFb"},
    {"shareTwitter", AdmobHelper::shareTwitter, "shareTwitter", "()V", "shareTwitter"},
    {"showVideo", AdmobHelper::showVideo, "displayVideoAds", "()V", "showVideo"},
    {"AppLovin_FullAd", AdmobHelper::AppLovin_FullAd, "AppLovin_FullAd", "()V", "AppLovin_FullAd CALLED"},
    {"exitDialog", AdmobHelper::exitDialog, "extiDialog", "()V", ""},
    {"Game_1_clicked", AdmobHelper::Game_1_clicked, "Game_1_clicked", "()V", ""},
    {"Game_2_clicked", AdmobHelper::Game_2_clicked, "Game_2_clicked", "()V", ""},
    {"Game_3_clicked", AdmobHelper::Game_3_clicked, "Game_3_clicked", "()V", ""},
    {"Game_4_clicked", AdmobHelper::Game_4_clicked, "Game_4_clicked", "()V", ""},
    {"Game_5_clicked", AdmobHelper::Game_5_clicked, "Game_5_clicked", "()V", ""},
    {"showAd", AdmobHelper::showAd, "showAd", "()V", ""},
    {"hideAd", AdmobHelper::hideAd, "hideAd", "()V", ""},
    {"showAdFullScreen", AdmobHelper::showAdFullScreen, "showFullAd", "()V", "Android full screen called"},
    {"Prealod_fullad", AdmobHelper::Prealod_fullad, "Prealod_fullad", "()V", ""},
    {"game_desc", AdmobHelper::game_desc, "game_desc", "()V", ""},
    {"playphone_showLederBoard", AdmobHelper::playphone_showLederBoard, "playphone_showLederBoard", "()V", ""},
    {"playphone_submitscore", AdmobHelper::playphone_submitscore, "playphone_submitscore", "()V", ""},
    {"SHOW_CHARTBOOST_FULLSCREEN", AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN, "showChartboost_FULLAD", "()V",
     "CHARTBOOST FULLAD CALLED"},
    {"SHOW_SHARTBOOST_MOREAPP", AdmobHelper::SHOW_SHARTBOOST_MOREAPP, "showChartboost_MOREAPP", "()V",
     "CHARTBOOST MOREAPP CALLED"},
    {"SHOW_SHARTBOOST_VIDEO_ADD", AdmobHelper::SHOW_SHARTBOOST_VIDEO_ADD, "showChartboost_MOREAPP", "()V",
     "CHARTBOOST VIDEO_ADD CALLED"},
    {"SHOW_SHARTBOOST_REWARDED_VIDEO", AdmobHelper::SHOW_SHARTBOOST_REWARDED_VIDEO, "showChartboost_VIDEOADD", "()V",
     "CHARTBOOST REWARDED_VIDEO CALLED"},
    {"SHOW_ADCOLONY_REWARDED_VIDEO", AdmobHelper::SHOW_ADCOLONY_REWARDED_VIDEO, "Adcolony_V4V_Video", "()V",
     "ADCOLONY REWARDED_VIDEO CALLED"},
    {"APPNEXT_VIDEO_AD", AdmobHelper::APPNEXT_VIDEO_AD, "APPNEXT_VIDEO_AD", "()V", "APPNEXT_VIDEO_AD CALLED"},
    {"LeaderBoard", AdmobHelper::LeaderBoard, "viewBoard", "()V", "LeaderBoard CALLED"},
    {"viewBoard", AdmobHelper::viewBoard, "showLeaderBoard", "()V", "showLeaderBoard"},
    {"isSignedIn", [] { AdmobHelper::isSignedIn(); }, "isSignedIn", "()V", "isSignedIn"},
    {"signIn", AdmobHelper::signIn, "gameServicesSignIn", "()V", "signIn leaderboard"},
    {"signOut", AdmobHelper::signOut, "gameServicesSignOut", "()V", "gameServicesSignOut leaderboard"},
    {"submitScore", [] { AdmobHelper::submitScore(12); }, "Submit_Score", "(J)V", "Submit_Score leaderboard"},
    {"unlockAchievement", [] { AdmobHelper::unlockAchievement(3); }, "unlockAchievement", "()V",
     "unlockAchievement leaderboard"},
    {"incrementAchievement", [] { AdmobHelper::incrementAchievement(3, 4); }, "incrementAchievement", "()V",
     "incrementAchievement leaderboard"},
    {"showAchievements", AdmobHelper::showAchievements, "showAchievements", "()V", "showAchievements leaderboard"},
    {"showLeaderboards", AdmobHelper::showLeaderboards, "showLeaderBoard", "()V", "showLeaderBoard leaderboard"},
    {"showLeaderboard", [] { AdmobHelper::showLeaderboard(5); }, "showLeaderboard", "()V",
     "showLeaderboard leaderboard"},
    {"getScale_View", AdmobHelper::getScale_View, "getScaleLevel", "()F", "Get Scale Height 1.000000"},
};

TEST_F(Bridge, EveryOperationCallsItsHostMethodOnceAndPrintsItsLine)
{
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        // Calls and log lines pile up on the shared host and log, so both are emptied to leave
        // only what this row causes.
        h.host().clear();
        h.clearLog();
        op.call();
        // A fatal check, because the next lines index calls()[0]. A failure here ends the whole
        // test, leaving later rows unchecked.
        ASSERT_EQ(h.host().calls().size(), 1u);
        EXPECT_EQ(h.host().calls()[0].method, op.method);
        EXPECT_EQ(h.host().calls()[0].signature, op.signature);
        if (*op.line) {
            // The entire log is compared, so an extra line fails just as a missing one does.
            EXPECT_EQ(h.logLines(), std::vector<std::string>{op.line});
        } else {
            EXPECT_TRUE(h.logLines().empty());
        }
    }
}

TEST_F(Bridge, AHostWithoutTheMethodIsSkippedButTheLineIsStillPrinted)
{
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        // Removals add up over the loop. Where two rows share a method and signature, the later
        // row finds it already gone and the outcome is the same.
        h.host().remove(HostActivityClassName, op.method, op.signature);
        h.host().clear();
        h.clearLog();
        op.call();
        EXPECT_TRUE(h.host().calls().empty());
        // The scale line is printed only after a successful call.
        const bool printed = *op.line && std::string(op.method) != "getScaleLevel";
        if (printed) {
            // Counts exact matches instead of comparing the whole log, since the failed look-up
            // adds a report of its own.
            EXPECT_EQ(countLines(h, op.line), 1);
        } else if (*op.line) {
            // Only getScale_View gets here: it has a line, but without an answer there is no scale
            // to print.
            EXPECT_EQ(countLines(h, op.line), 0);
        }
    }
    // The failed scale call must leave the global at 1 rather than store a zero or some other
    // default.
    EXPECT_EQ(scale_view, 1.0f);
}

TEST_F(Bridge, TheDesktopAndTestHostsKnowEveryMethodTheOperationsCall)
{
    std::set<std::pair<std::string, std::string>> listed;
    // The second member of emplace's result is false for a repeated pair, so a duplicate entry in
    // the host list fails by name.
    for (const auto& m : AdmobHelper::hostMethods()) EXPECT_TRUE(listed.emplace(m.method, m.signature).second) << m.method;
    std::set<std::pair<std::string, std::string>> called;
    // Duplicates are welcome here: the two rows calling showChartboost_MOREAPP collapse into one
    // pair.
    for (const Operation& op : operations) called.emplace(op.method, op.signature);
    // Set equality checks both directions: a called method missing from the list fails, and so
    // does a listed method that no row calls.
    EXPECT_EQ(listed, called);
}

TEST_F(Bridge, TheScaleAnswerIsStoredUnchanged)
{
    // Installing again replaces the answer given by the fixture's constructor. 0.75 is exact in
    // binary, so the float can be compared with plain equality.
    gametest::installHost(h.host(), {0.75f});
    AdmobHelper::getScale_View();
    EXPECT_EQ(scale_view, 0.75f);
    EXPECT_TRUE(h.logged("Get Scale Height 0.750000"));
}

TEST_F(Bridge, TheScoreReachesTheHostAsA64BitNumber)
{
    // 2^40 + 5 is 1099511627781. Cut to 32 bits it would arrive as 5, so narrowing anywhere on the
    // way shows up.
    const int64_t score = (int64_t(1) << 40) + 5;
    AdmobHelper::submitScore(score);
    ASSERT_EQ(h.host().calls().size(), 1u);
    EXPECT_EQ(h.host().calls()[0].arg, score);
}

TEST_F(Bridge, SignedInIsAlwaysFalseAndTheBannerFlagFollowsMadeCalls)
{
    // The host method exists here and the answer is still false: its signature returns nothing, so
    // no sign-in state can come back.
    EXPECT_FALSE(AdmobHelper::isSignedIn());
    EXPECT_TRUE(AdmobHelper::isAdShowing);
    AdmobHelper::hideAd();
    EXPECT_FALSE(AdmobHelper::isAdShowing);
    AdmobHelper::showAd();
    EXPECT_TRUE(AdmobHelper::isAdShowing);

    // The flag is true from the showAd call just before, so a hideAd that changed it without
    // reaching the host would be noticed.
    h.host().remove(HostActivityClassName, "hideAd", "()V");
    AdmobHelper::hideAd();
    EXPECT_TRUE(AdmobHelper::isAdShowing) << "no call made, nothing changes";
}

} // namespace
