#pragma once
// AdmobHelper is the one bridge to the host activity: each operation calls one static method of the
// host class (HostActivityClassName) and returns.
#include <cstdint>
#include <span>

class AdmobHelper {
public:
    // A static method of the host class the bridge may call.
    struct HostMethod {
        const char* method;
        const char* signature;
    };
    // Every host method the bridge calls, each once (the desktop host implements these).
    static std::span<const HostMethod> hostMethods();

    static bool isAdShowing;

    // Called by the screens.
    static void getScale_View();   // "getScaleLevel" ()F into scale_view
    static void moreGames();
    static void rateUs();
    static void shareApp();
    static void ShareFb();
    static void shareTwitter();
    static void showVideo();
    static void AppLovin_FullAd();
    static void exitDialog();
    static void Game_1_clicked();
    static void Game_2_clicked();
    static void Game_3_clicked();
    static void Game_4_clicked();
    static void Game_5_clicked();

    // Part of the bridge, called by no screen.
    static void showAd();
    static void hideAd();
    static void showAdFullScreen();
    static void Prealod_fullad();
    static void game_desc();
    static void playphone_showLederBoard();
    static void playphone_submitscore();
    static void SHOW_CHARTBOOST_FULLSCREEN();
    static void SHOW_SHARTBOOST_MOREAPP();
    static void SHOW_SHARTBOOST_VIDEO_ADD();
    static void SHOW_SHARTBOOST_REWARDED_VIDEO();
    static void SHOW_ADCOLONY_REWARDED_VIDEO();
    static void APPNEXT_VIDEO_AD();
    static void LeaderBoard();
    static void viewBoard();
    static bool isSignedIn();
    static void signIn();
    static void signOut();
    static void submitScore(int64_t score);
    static void unlockAchievement(int id);
    static void incrementAchievement(int id, int amount);
    static void showAchievements();
    static void showLeaderboards();
    static void showLeaderboard(int id);
};
