"""What a whole play of the full-play script (tests/e2e/scripts/full_play.script) leaves in the game's log,
in order: the one list that the headless whole-game test and the real-window exit figures
(scripts/window_exit.py) both check a play against."""

# Each line as a whole line or, ending with '*', as a prefix.
WHOLE_PLAY = [
    "zarvel and",
    "host: moreGames",                    # the title screen, 1 s after it is built
    "host: AppLovin_FullAd",              # the level selection screen is built
    "image_cloths_inmachine[1]->*",       # washing: first sorted cloth released
    "cloth_goes_machine=1", "cloth_goes_machine=2", "cloth_goes_machine=3",
    "cloth_goes_machine=4", "cloth_goes_machine=5",
    "host: AppLovin_FullAd",              # the camera button
    "host: shareFb", "ShareFb",           # the popup's Facebook button
    "host: AppLovin_FullAd",              # the end of the wash
    "You pressed back button",
    "host: AppLovin_FullAd",              # the level selection screen again
    "host: rateUs",                       # the rate-us popup's rate button
    "image_thumb_cloth[0]->*",            # drying: the first hang released
    "image_thumb_cloth[4]->*",            # the fifth hang
    "host: AppLovin_FullAd",              # 1 s after the last cloth came down
    "You pressed back button",
    "LEVEL_NO:-3",                        # the level screen after the drying
    "image_thumb_cloth[1]->*",            # ironing: first drop
    "host: moreGames",                    # the fifth cloth ironed
    "You pressed back button",
    "LEVEL_NO:-3",
    "host: Game_1_clicked",               # a game of the more-games page
    "LEVEL_NO:-3",                        # back from the more-games page
]


def in_order(lines, wanted):
    """Whether the lines in `wanted` occur in `lines` in this order (each as a whole line or,
    ending with '*', as a prefix); returns (ok, the first one missing)."""
    i = 0
    for w in wanted:
        prefix = w.endswith("*")
        key = w[:-1] if prefix else w
        while i < len(lines) and not (lines[i].startswith(key) if prefix else lines[i] == key):
            i += 1
        if i == len(lines):
            return False, w
        i += 1
    return True, None
