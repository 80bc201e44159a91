/*
 * Turns each bridge operation into a look-up by name and signature, a call and a release on the
 * host class. Operations with the signature ()V are rows of voidOperations, indexed by Op and run
 * by callVoid; the scale and the score have other signatures and go straight to callHost.
 * hostMethods derives its list from the same table, so the calls and the list cannot drift apart.
 * The state kept outside the calls is isAdShowing and the global scale_view, and both change only
 * after a successful look-up.
 */
#include "Classes/AdmobHelper.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "Classes/Globals.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/JavaCall.h"

// True from the start, before any showAd; from then on it follows the last showAd or hideAd whose
// host method was found.
bool AdmobHelper::isAdShowing = true;

namespace {

// The bridge's operations that call a ()V host method, and the line each prints afterwards.
enum class Op {
    // The value of an enumerator is its row number in voidOperations, so a new operation goes to
    // the same place in both lists.
    moreGames, rateUs, shareApp, ShareFb, shareTwitter, showVideo, AppLovin_FullAd, exitDialog,
    Game_1_clicked, Game_2_clicked, Game_3_clicked, Game_4_clicked, Game_5_clicked,
    showAd, hideAd, showAdFullScreen, Prealod_fullad, game_desc, playphone_showLederBoard,
    playphone_submitscore, SHOW_CHARTBOOST_FULLSCREEN, SHOW_SHARTBOOST_MOREAPP,
    SHOW_SHARTBOOST_VIDEO_ADD, SHOW_SHARTBOOST_REWARDED_VIDEO, SHOW_ADCOLONY_REWARDED_VIDEO,
    APPNEXT_VIDEO_AD, LeaderBoard, viewBoard, isSignedIn, signIn, signOut, unlockAchievement,
    incrementAchievement, showAchievements, showLeaderboards, showLeaderboard,
    // Not an operation but the number of them; it must stay last, because tableInOrder compares it
    // with the number of rows.
    count
};

struct VoidOperation {
    Op op;
    const char* method;  // host method, signature "()V"
    const char* logLine; // null: the operation prints nothing
};

// The method strings must match the host letter for letter, odd spellings included, since Java
// names are case-sensitive: showLeaderBoard and showLeaderboard are two methods. An operation's
// name is no guide to its method: LeaderBoard calls viewBoard, while viewBoard calls
// showLeaderBoard.
constexpr VoidOperation voidOperations[] = {
    {Op::moreGames, "moreGames", nullptr},
    {Op::rateUs, "rateUs", nullptr},
    {Op::shareApp, "shareApp", nullptr},
    {Op::ShareFb, "shareFb", "ShareFb"},
    {Op::shareTwitter, "shareTwitter", "shareTwitter"},
    {Op::showVideo, "displayVideoAds", "showVideo"},
    {Op::AppLovin_FullAd, "AppLovin_FullAd", "AppLovin_FullAd CALLED"},
    {Op::exitDialog, "extiDialog", nullptr},
    {Op::Game_1_clicked, "Game_1_clicked", nullptr},
    {Op::Game_2_clicked, "Game_2_clicked", nullptr},
    {Op::Game_3_clicked, "Game_3_clicked", nullptr},
    {Op::Game_4_clicked, "Game_4_clicked", nullptr},
    {Op::Game_5_clicked, "Game_5_clicked", nullptr},
    {Op::showAd, "showAd", nullptr},
    {Op::hideAd, "hideAd", nullptr},
    {Op::showAdFullScreen, "showFullAd", "Android full screen called"},
    {Op::Prealod_fullad, "Prealod_fullad", nullptr},
    {Op::game_desc, "game_desc", nullptr},
    {Op::playphone_showLederBoard, "playphone_showLederBoard", nullptr},
    {Op::playphone_submitscore, "playphone_submitscore", nullptr},
    {Op::SHOW_CHARTBOOST_FULLSCREEN, "showChartboost_FULLAD", "CHARTBOOST FULLAD CALLED"},
    {Op::SHOW_SHARTBOOST_MOREAPP, "showChartboost_MOREAPP", "CHARTBOOST MOREAPP CALLED"},
    // The video-add variant opens the more-apps page too, as it always has.
    {Op::SHOW_SHARTBOOST_VIDEO_ADD, "showChartboost_MOREAPP", "CHARTBOOST VIDEO_ADD CALLED"},
    {Op::SHOW_SHARTBOOST_REWARDED_VIDEO, "showChartboost_VIDEOADD", "CHARTBOOST REWARDED_VIDEO CALLED"},
    {Op::SHOW_ADCOLONY_REWARDED_VIDEO, "Adcolony_V4V_Video", "ADCOLONY REWARDED_VIDEO CALLED"},
    {Op::APPNEXT_VIDEO_AD, "APPNEXT_VIDEO_AD", "APPNEXT_VIDEO_AD CALLED"},
    {Op::LeaderBoard, "viewBoard", "LeaderBoard CALLED"},
    {Op::viewBoard, "showLeaderBoard", "showLeaderBoard"},
    {Op::isSignedIn, "isSignedIn", "isSignedIn"},
    {Op::signIn, "gameServicesSignIn", "signIn leaderboard"},
    {Op::signOut, "gameServicesSignOut", "gameServicesSignOut leaderboard"},
    {Op::unlockAchievement, "unlockAchievement", "unlockAchievement leaderboard"},
    {Op::incrementAchievement, "incrementAchievement", "incrementAchievement leaderboard"},
    {Op::showAchievements, "showAchievements", "showAchievements leaderboard"},
    {Op::showLeaderboards, "showLeaderBoard", "showLeaderBoard leaderboard"},
    {Op::showLeaderboard, "showLeaderboard", "showLeaderboard leaderboard"},
};

// Runs at compile time. If the rows of rateUs (1) and shareApp (2) were swapped, the loop would
// find 2 at i = 1 and the build would stop, instead of one button quietly calling the other's
// method.
constexpr bool tableInOrder()
{
    if (std::size(voidOperations) != static_cast<size_t>(Op::count)) return false;
    for (size_t i = 0; i < std::size(voidOperations); ++i) {
        if (static_cast<size_t>(voidOperations[i].op) != i) return false;
    }
    return true;
}
static_assert(tableInOrder(), "one row per operation, in the order of Op");

constexpr const char* ScaleMethod = "getScaleLevel";
// JNI notation: no arguments, a float result.
constexpr const char* ScaleSignature = "()F";
constexpr const char* ScoreMethod = "Submit_Score";
// J is Java's 64-bit long, which is why submitScore takes an int64_t.
constexpr const char* ScoreSignature = "(J)V";

eng::JavaCall& host() { return eng::Director::getInstance().getJavaCall(); }

// Looks the method up, calls it and gives back the class reference; true when the call was
// made. A failed look-up is reported by the Java-call facility itself.
template <class Call>
bool callHost(const char* method, const char* signature, Call&& call)
{
    eng::JavaMethod m;
    // After a failed look-up there is nothing to call or release, so false is returned at once.
    if (!host().lookUp(HostActivityClassName, method, signature, m)) return false;
    call(m);
    // Every successful look-up is paired with one release. The method is no longer usable
    // afterwards, so a callable passed in must not keep a reference to it.
    host().release(m);
    // True also when the host method threw; a caller that needs to know reads m.threw inside its
    // callable, as getScale_View does.
    return true;
}

// One ()V operation: the call, then its log line.
bool callVoid(Op op)
{
    // Indexes without a range check, which holds for every operation but not for Op::count.
    const VoidOperation& row = voidOperations[static_cast<size_t>(op)];
    const bool called = callHost(row.method, "()V", [](eng::JavaMethod& m) { host().callVoid(m); });
    // Printed whether or not the method was found; the return value is what tells the two apart.
    if (row.logLine) eng::log("%s", row.logLine);
    return called;
}

// Every distinct host method, built once from the table.
struct MethodList {
    // Room for every row plus the two methods outside the table: 36 + 2 = 38. Two host methods,
    // showChartboost_MOREAPP and showLeaderBoard, each serve two rows, so 36 entries are filled.
    std::array<AdmobHelper::HostMethod, std::size(voidOperations) + 2> methods{};
    size_t size = 0;

    MethodList()
    {
        // Methods with a signature other than ()V are not in the table and are added by hand; one
        // more of them also needs the 2 in the array size raised.
        add(ScaleMethod, ScaleSignature);
        add(ScoreMethod, ScoreSignature);
        for (const auto& row : voidOperations) add(row.method, "()V");
    }
    void add(const char* method, const char* signature)
    {
        for (size_t i = 0; i < size; ++i) {
            // Compares the text through string_view, as == on two const char pointers would
            // compare addresses. The signature counts too, because Java methods may share a name.
            if (std::string_view(methods[i].method) == method && std::string_view(methods[i].signature) == signature) return;
        }
        methods[size++] = {method, signature};
    }
};

} // namespace

std::span<const AdmobHelper::HostMethod> AdmobHelper::hostMethods()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid.
    static const MethodList list;
    // Passes the filled size, not the capacity, so the null entries left at the end are not handed
    // out.
    return {list.methods.data(), list.size};
}

void AdmobHelper::getScale_View()
{
    // A host method that threw has not answered: scale_view keeps its value, so the screens
    // go on asking instead of being squeezed by a meaningless 0.
    bool answered = false;
    // Capturing answered by reference is sound because callHost runs the lambda before it returns,
    // or not at all.
    callHost(ScaleMethod, ScaleSignature, [&answered](eng::JavaMethod& m) {
        const float answer = host().callFloat(m);
        // Leaves only the lambda; callHost still releases the method.
        if (m.threw) return;
        scale_view = answer;
        answered = true;
    });
    if (answered) eng::log("Get Scale Height %f", scale_view);
}

void AdmobHelper::submitScore(int64_t score)
{
    callHost(ScoreMethod, ScoreSignature, [score](eng::JavaMethod& m) { host().callVoidLong(m, score); });
    eng::log("Submit_Score leaderboard");
}

bool AdmobHelper::isSignedIn()
{
    callVoid(Op::isSignedIn);
    return false;
}

void AdmobHelper::showAd()
{
    // A failed look-up leaves the flag as it was, since the host has not been asked to show
    // anything.
    if (callVoid(Op::showAd)) isAdShowing = true;
}

void AdmobHelper::hideAd()
{
    if (callVoid(Op::hideAd)) isAdShowing = false;
}

// The achievement and leaderboard methods of the host take no arguments: the identifiers stay here.
void AdmobHelper::unlockAchievement(int) { callVoid(Op::unlockAchievement); }
void AdmobHelper::incrementAchievement(int, int) { callVoid(Op::incrementAchievement); }
void AdmobHelper::showLeaderboard(int) { callVoid(Op::showLeaderboard); }

// This and the other one-line operations drop callVoid's result: no state of the bridge hangs on
// it.
void AdmobHelper::moreGames() { callVoid(Op::moreGames); }
void AdmobHelper::rateUs() { callVoid(Op::rateUs); }
void AdmobHelper::shareApp() { callVoid(Op::shareApp); }
void AdmobHelper::ShareFb() { callVoid(Op::ShareFb); }
void AdmobHelper::shareTwitter() { callVoid(Op::shareTwitter); }
void AdmobHelper::showVideo() { callVoid(Op::showVideo); }
void AdmobHelper::AppLovin_FullAd() { callVoid(Op::AppLovin_FullAd); }
void AdmobHelper::exitDialog() { callVoid(Op::exitDialog); }
void AdmobHelper::Game_1_clicked() { callVoid(Op::Game_1_clicked); }
void AdmobHelper::Game_2_clicked() { callVoid(Op::Game_2_clicked); }
void AdmobHelper::Game_3_clicked() { callVoid(Op::Game_3_clicked); }
void AdmobHelper::Game_4_clicked() { callVoid(Op::Game_4_clicked); }
void AdmobHelper::Game_5_clicked() { callVoid(Op::Game_5_clicked); }
void AdmobHelper::showAdFullScreen() { callVoid(Op::showAdFullScreen); }
void AdmobHelper::Prealod_fullad() { callVoid(Op::Prealod_fullad); }
void AdmobHelper::game_desc() { callVoid(Op::game_desc); }
void AdmobHelper::playphone_showLederBoard() { callVoid(Op::playphone_showLederBoard); }
void AdmobHelper::playphone_submitscore() { callVoid(Op::playphone_submitscore); }
void AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN() { callVoid(Op::SHOW_CHARTBOOST_FULLSCREEN); }
void AdmobHelper::SHOW_SHARTBOOST_MOREAPP() { callVoid(Op::SHOW_SHARTBOOST_MOREAPP); }
void AdmobHelper::SHOW_SHARTBOOST_VIDEO_ADD() { callVoid(Op::SHOW_SHARTBOOST_VIDEO_ADD); }
void AdmobHelper::SHOW_SHARTBOOST_REWARDED_VIDEO() { callVoid(Op::SHOW_SHARTBOOST_REWARDED_VIDEO); }
void AdmobHelper::SHOW_ADCOLONY_REWARDED_VIDEO() { callVoid(Op::SHOW_ADCOLONY_REWARDED_VIDEO); }
void AdmobHelper::APPNEXT_VIDEO_AD() { callVoid(Op::APPNEXT_VIDEO_AD); }
void AdmobHelper::LeaderBoard() { callVoid(Op::LeaderBoard); }
void AdmobHelper::viewBoard() { callVoid(Op::viewBoard); }
void AdmobHelper::signIn() { callVoid(Op::signIn); }
void AdmobHelper::signOut() { callVoid(Op::signOut); }
void AdmobHelper::showAchievements() { callVoid(Op::showAchievements); }
// Reaches the same host method as viewBoard; only the log line differs.
void AdmobHelper::showLeaderboards() { callVoid(Op::showLeaderboards); }
