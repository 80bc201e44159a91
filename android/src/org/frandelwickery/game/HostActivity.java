package org.frandelwickery.game;

/**
 * The static methods the game's native code calls, one per host feature, under the names and
 * JNI signatures the native bridge looks up. The class itself knows nothing of Android: every
 * method forwards to the installed {@link Host}, which the app's Activity provides (see
 * android/README.md). Until one is installed, a host that does nothing answers, and
 * {@link #getScaleLevel()} reports 1.0, which the game reads as "no answer yet".
 *
 * The native code calls these methods on its frame-loop thread and expects them to return at
 * once; a Host that needs the UI thread posts its work there.
 */
public final class HostActivity {

    /** What the host app does for each call. Every method defaults to doing nothing. */
    public interface Host {
        /** The vertical squeeze factor of the screen; 1.0 while it is not known. */
        default float getScaleLevel() { return 1.0f; }

        default void moreGames() {}
        default void rateUs() {}
        default void shareApp() {}
        default void shareFb() {}
        default void shareTwitter() {}
        default void displayVideoAds() {}
        default void AppLovin_FullAd() {}
        default void extiDialog() {}
        default void Game_1_clicked() {}
        default void Game_2_clicked() {}
        default void Game_3_clicked() {}
        default void Game_4_clicked() {}
        default void Game_5_clicked() {}

        default void showAd() {}
        default void hideAd() {}
        default void showFullAd() {}
        default void Prealod_fullad() {}
        default void game_desc() {}
        default void playphone_showLederBoard() {}
        default void playphone_submitscore() {}
        default void showChartboost_FULLAD() {}
        default void showChartboost_MOREAPP() {}
        default void showChartboost_VIDEOADD() {}
        default void Adcolony_V4V_Video() {}
        default void APPNEXT_VIDEO_AD() {}
        default void viewBoard() {}
        default void showLeaderBoard() {}
        default void isSignedIn() {}
        default void gameServicesSignIn() {}
        default void gameServicesSignOut() {}
        default void Submit_Score(long score) {}
        default void unlockAchievement() {}
        default void incrementAchievement() {}
        default void showAchievements() {}
        default void showLeaderboard() {}
    }

    private static final Host NOTHING = new Host() {};
    private static volatile Host host = NOTHING;

    private HostActivity() {}

    /** Installs the host that answers the game's calls; null goes back to the do-nothing host. */
    public static void setHost(Host newHost) { host = newHost != null ? newHost : NOTHING; }

    public static Host getHost() { return host; }

    // ()F
    public static float getScaleLevel() { return host.getScaleLevel(); }

    // ()V, called by the screens
    public static void moreGames() { host.moreGames(); }
    public static void rateUs() { host.rateUs(); }
    public static void shareApp() { host.shareApp(); }
    public static void shareFb() { host.shareFb(); }
    public static void shareTwitter() { host.shareTwitter(); }
    public static void displayVideoAds() { host.displayVideoAds(); }
    public static void AppLovin_FullAd() { host.AppLovin_FullAd(); }
    public static void extiDialog() { host.extiDialog(); }
    public static void Game_1_clicked() { host.Game_1_clicked(); }
    public static void Game_2_clicked() { host.Game_2_clicked(); }
    public static void Game_3_clicked() { host.Game_3_clicked(); }
    public static void Game_4_clicked() { host.Game_4_clicked(); }
    public static void Game_5_clicked() { host.Game_5_clicked(); }

    // ()V, part of the bridge but called by no screen
    public static void showAd() { host.showAd(); }
    public static void hideAd() { host.hideAd(); }
    public static void showFullAd() { host.showFullAd(); }
    public static void Prealod_fullad() { host.Prealod_fullad(); }
    public static void game_desc() { host.game_desc(); }
    public static void playphone_showLederBoard() { host.playphone_showLederBoard(); }
    public static void playphone_submitscore() { host.playphone_submitscore(); }
    public static void showChartboost_FULLAD() { host.showChartboost_FULLAD(); }
    public static void showChartboost_MOREAPP() { host.showChartboost_MOREAPP(); }
    public static void showChartboost_VIDEOADD() { host.showChartboost_VIDEOADD(); }
    public static void Adcolony_V4V_Video() { host.Adcolony_V4V_Video(); }
    public static void APPNEXT_VIDEO_AD() { host.APPNEXT_VIDEO_AD(); }
    public static void viewBoard() { host.viewBoard(); }
    public static void showLeaderBoard() { host.showLeaderBoard(); }
    public static void isSignedIn() { host.isSignedIn(); }
    public static void gameServicesSignIn() { host.gameServicesSignIn(); }
    public static void gameServicesSignOut() { host.gameServicesSignOut(); }
    public static void unlockAchievement() { host.unlockAchievement(); }
    public static void incrementAchievement() { host.incrementAchievement(); }
    public static void showAchievements() { host.showAchievements(); }
    public static void showLeaderboard() { host.showLeaderboard(); }

    // (J)V
    public static void Submit_Score(long score) { host.Submit_Score(score); }
}
