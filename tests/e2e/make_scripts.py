#!/usr/bin/env python3
"""Writes the whole-game scripts for the headless program from readable step lists.

    python3 tests/e2e/make_scripts.py [OUT_DIR]      (default: tests/e2e/scripts)
    python3 tests/e2e/make_scripts.py --long-play SECONDS FILE
                                                     (a play of SECONDS, round after round)

Every place is a design point of the 1024 x 768 grid (origin bottom left), turned into view
pixels (origin top left) as the window shows it unsqueezed: (x, 768 - y). Every time is a
multiple of 0.05 s (three frames), so that the written seconds land on exact frames.

A line "# screenshot <seconds> <name>" asks the runner for a picture of that moment; a line
"# mark <seconds> <name>" names a moment that the runner's checks refer to.
"""
import os
import sys

TICK = 3  # frames between two events of one gesture (0.05 s)
HEIGHT = 768


def view(x, y, squeeze=1.0):
    """A design point as the window shows it; a screen squeezed by `squeeze` keeps its top edge
    and shrinks towards it."""
    return x, round((HEIGHT - y) * squeeze, 3)


class Script:
    def __init__(self, title):
        self.title = title
        self.frame = 0
        self.lines = []
        self.squeeze = 1.0  # of the screen now shown

    # ---- time ----
    def at(self, seconds):
        """Moves the clock forward to `seconds` from the start of the run."""
        frame = round(seconds * 20) * TICK
        assert frame >= self.frame, f"{self.title}: {seconds} s is behind the clock ({self.frame / 60:.2f} s)"
        self.frame = frame
        return self

    def wait(self, seconds):
        return self.at(self.seconds() + seconds)

    def seconds(self):
        return self.frame / 60

    def stamp(self):
        return f"{self.frame / 60:.2f}"

    # ---- what is written ----
    def comment(self, text):
        self.lines.append(f"# {text}")
        return self

    def shot(self, name):
        self.lines.append(f"# screenshot {self.stamp()} {name}")
        return self

    def mark(self, name):
        self.lines.append(f"# mark {self.stamp()} {name}")
        return self

    def _event(self, verb, point=None):
        if point is None:
            self.lines.append(f"{self.stamp()} {verb}")
        else:
            x, y = view(*point, self.squeeze)
            self.lines.append(f"{self.stamp()} {verb} {x:g} {y:g}")
        self.frame += TICK

    # ---- gestures (each leaves the clock after its last event) ----
    def tap(self, point):
        """Finger down and up again one frame later (the program splits a tap)."""
        self._event("tap", point)
        return self

    def carry(self, start, end):
        """Down at `start`, a move half-way and one at `end`, up at `end`, 0.05 s apart."""
        mid = ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2)
        self._event("down", start)
        self._event("move", mid)
        self._event("move", end)
        self._event("up", end)
        return self

    def back(self):
        self._event("back")
        return self

    def background(self):
        self._event("background")
        return self

    def foreground(self):
        self._event("foreground")
        return self

    def text(self):
        return "\n".join([f"# {self.title}", "# Written by tests/e2e/make_scripts.py; edit the step lists there.", *self.lines, ""])


# ---- the screens' hot spots, in design units ----
PLAY = (500, 300)
WASH_PICTURE, DRY_PICTURE, IRON_PICTURE = (281, 566), (739, 566), (519, 247)
NEXT_ARROW = (950, 375)
# The rate-us popup places its nodes at (W/768 x, H/1024 y).
RATE_BUTTON = (293.14389 * 1024 / 768, 391.198425 * 768 / 1024)
CANCEL_BUTTON = (481.835602 * 1024 / 768, 391.198425 * 768 / 1024)
GAME_1, GAME_2 = (200, 529), (500, 529)
MORE_BACK = (80, 680)

BLUE, RED = (1, 4, 6, 7, 9), (2, 3, 5, 8, 10)
PILE = {1: (92, 156), 2: (127, 161), 3: (171, 153), 4: (177, 166), 5: (115, 193),
        6: (234, 141), 7: (67, 179), 8: (180, 229), 9: (110, 107), 10: (180, 180)}
BASKET = {1: (444, 171), 4: (439, 211), 6: (389, 220), 7: (424, 208), 9: (386, 230)}
POWDER, LIQUID, DOOR, START = (109, 373), (115, 550), (398, 389), (562, 634)
WASH_CAMERA = (950, 680)
POPUP_CLOSE = (949, 630)
POPUP_FACEBOOK = (360, 280)
BASKET_SLIDE = 300  # the blue basket moves next to the machine after sorting

DRY_BASKET = (166, 247)
WET = {1: (109, 528), 2: (284, 515), 3: (465, 541), 4: (658, 566), 5: (871, 510)}
DRY_CAMERA = (950, 360)

RACK = {1: (672, 571), 2: (729, 533), 3: (776, 579), 4: (863, 572), 5: (952, 544)}
BOARD_AFTER_SLIDE = (409 - 250, 154)

# Where a child lets go: on the targets as they are drawn, not on the hidden targets' spots or
# where the hand pointers point. The middle of each basket, the machine's open drum window, the
# line over the cloth's own place, the ironing board right of the iron.
BLUE_BASKET, RED_BASKET = (421, 160), (687, 160)
DRUM = (535, 385)
LINE = {k: (x, 600) for k, (x, _) in WET.items()}
BOARD = (600, 150)
# And where a clumsy child lets go first: on the floor (the grass in the drying).
WASH_FLOOR, DRY_GROUND, IRON_FLOOR = (500, 40), (500, 90), (500, 30)


# ---- step lists ----
def title_to_levels(s, launch):
    """From launch: the loading screen for 10 s, its 1 s fade, the title, the play button."""
    s.at(launch + 5.0).shot("loading")
    s.at(launch + 11.9).shot("title")
    s.mark("title").comment("play: a fade of 1 s to the level selection screen").tap(PLAY)
    s.wait(2.5)
    return s


def open_activity(s, picture, name):
    s.comment(f"{name} picture: a cross-fade of 1.5 s").tap(picture)
    s.wait(1.8).mark(name)


def drop(s, start, end, floor=None):
    """A carry from `start` to `end`; a clumsy child (`floor` given) lets go on the floor first,
    sees it come back and carries it again."""
    if floor:
        s.carry(start, floor).wait(0.1)
    s.carry(start, end)
    return s


def sort_clothes(s, clothes, floor=None):
    for k in clothes:
        if k == 6:
            s.shot("washing-sorting")
        drop(s, PILE[k], BLUE_BASKET if k in BLUE else RED_BASKET, floor).wait(0.1)


def load_and_start(s, floor=None):
    s.comment("baskets slide; the blue clothes can be taken 1 s after the tenth sort")
    s.wait(1.3)
    for k in BLUE:
        x, y = BASKET[k]
        drop(s, (x + BASKET_SLIDE, y), DRUM, floor).wait(1.6)
    s.comment("powder, liquid, door, start")
    drop(s, POWDER, DRUM, floor).wait(2.1)
    drop(s, LIQUID, DRUM, floor).wait(2.1)
    s.tap(DOOR).wait(0.3)
    s.mark("wash-start").tap(START)


def wash(s, with_photo=True, floor=None):
    s.comment("sorting: every cloth in number order into the basket of its colour")
    sort_clothes(s, range(1, 11), floor)
    load_and_start(s, floor)
    s.wait(2.5).shot("washing-clock")
    if with_photo:
        s.shot("photo-moment")
        s.mark("camera").comment("camera: the photo, the popup on the next frame").tap(WASH_CAMERA)
        s.wait(1.2).shot("photo-popup")
        s.tap(POPUP_FACEBOOK).wait(0.2)
        s.comment("close the popup").tap(POPUP_CLOSE)
        s.wait(2.8)
    else:
        s.wait(4.6)
    s.mark("washed")


def rate_and_open_drying(s):
    s.comment("drying picture before rating: the rate-us popup").tap(DRY_PICTURE)
    s.wait(0.6).shot("rate-us")
    s.comment("rate: host rateUs, chack_lock_level 2, the popup leaves after 1 s").tap(RATE_BUTTON)
    s.wait(1.5)


def dry(s, floor=None):
    for k in range(1, 6):
        drop(s, DRY_BASKET, LINE[k], floor)
        if k == 5:
            s.mark("fifth-hang")
            s.wait(8.5).shot("drying-night")
            s.wait(2.9)
        else:
            s.wait(3.1)
    s.comment("taking down, left to right")
    for k in range(1, 6):
        s.tap(WET[k]).wait(3.0)
    s.shot("drying-done")
    s.mark("dried")


def iron(s, floor=None):
    for k in range(1, 6):
        drop(s, RACK[k], BOARD, floor)
        if k == 3:
            s.wait(1.0).shot("ironing")
            s.wait(1.6)
        else:
            s.wait(2.6)
        for tap in range(3):
            s.tap(BOARD_AFTER_SLIDE).wait(0.55)
        s.wait(0.2)
    s.wait(1.5).shot("ironing-done")
    s.mark("ironed")


def full_play():
    s = Script("The whole game from launch: every screen and every activity to its end.")
    title_to_levels(s, 0)
    s.shot("levels")
    open_activity(s, WASH_PICTURE, "washing")
    wash(s)
    s.comment("back key: a fade of 1 s to the level selection screen").back()
    s.wait(2.3)
    rate_and_open_drying(s)
    open_activity(s, DRY_PICTURE, "drying")
    dry(s)
    s.back().wait(2.5)
    open_activity(s, IRON_PICTURE, "ironing")
    iron(s)
    s.back().wait(2.5).shot("levels-open")
    s.mark("levels-open").comment("next arrow: a cross-fade of 1 s to the more-games page").tap(NEXT_ARROW)
    s.wait(2.9).shot("more-games")
    s.tap(GAME_1).wait(0.3)
    s.mark("more-back").comment("back button: a cross-fade of 1.5 s to the level selection screen").tap(MORE_BACK)
    s.wait(2.0).mark("end")
    return s


def clumsy_play():
    """Every activity played by a clumsy child: every cloth, box and bottle let go on the floor
    first, back where it came from, then carried again onto the target as it is drawn."""
    s = Script("Every drop first on the floor, then on the target: each activity to its end.")
    title_to_levels(s, 0)
    open_activity(s, WASH_PICTURE, "washing")
    wash(s, with_photo=False, floor=WASH_FLOOR)
    s.comment("back key: a fade of 1 s to the level selection screen").back()
    s.wait(2.3)
    rate_and_open_drying(s)
    open_activity(s, DRY_PICTURE, "drying")
    dry(s, floor=DRY_GROUND)
    s.back().wait(2.5)
    open_activity(s, IRON_PICTURE, "ironing")
    iron(s, floor=IRON_FLOOR)
    s.back().wait(2.5).mark("end")
    return s


def second_launch():
    s = Script("A second launch with the same data folder: the rating unlock is kept.")
    title_to_levels(s, 0)
    s.shot("levels-second-launch")
    s.mark("levels")
    s.comment("still dimmed in this run: nothing happens").tap(DRY_PICTURE)
    s.wait(1.0).mark("end")
    return s


def pause_and_cancel():
    """Going to the background and back in the middle of the washing, and the rate-us popup
    cancelled, then the back key from the title screen."""
    s = Script("Background and foreground in an activity; the rate-us popup cancelled.")
    title_to_levels(s, 0)
    open_activity(s, WASH_PICTURE, "washing")
    s.carry(PILE[1], BLUE_BASKET).wait(0.5)
    s.mark("background").background().wait(2.0)
    s.mark("foreground").foreground().wait(0.5)
    sort_clothes(s, range(2, 11))
    load_and_start(s)
    s.wait(6.5).mark("washed")
    s.back().wait(2.3).shot("levels-before-popup")
    s.comment("drying picture before rating: the rate-us popup").tap(DRY_PICTURE)
    s.wait(0.8).shot("popup-open")
    s.mark("cancel").comment("cancel: the popup leaves at once, nothing stored").tap(CANCEL_BUTTON)
    s.wait(0.5).shot("after-cancel")
    s.comment("a new popup; cancelled again").tap(DRY_PICTURE).wait(0.8)
    s.tap(CANCEL_BUTTON).wait(0.5)
    s.mark("home").comment("back key on the level screen: a fade to the title").back()
    s.wait(2.5)
    s.mark("exit").comment("back key on the title: the host's exit dialog").back()
    s.wait(1.0).mark("end")
    return s


def squeezed():
    """The host answers the squeeze question on the third frame with 0.9: every screen after the
    loading screen is squeezed from its first frame, the more-games page only until it has slid
    in. Run with --squeeze 1,1,0.9."""
    s = Script("Screens squeezed to 0.9 of their height by the host's answer (--squeeze 1,1,0.9).")
    s.squeeze = 0.9
    title_to_levels(s, 0)
    s.shot("levels-squeezed")
    open_activity(s, WASH_PICTURE, "washing")
    s.comment("two clothes sorted: the touches land on the squeezed screen's design points")
    sort_clothes(s, [1, 2])
    s.wait(0.5).shot("washing-squeezed")
    s.back().wait(2.5)
    s.mark("arrow").tap(NEXT_ARROW)
    s.squeeze = 1.0
    s.comment("the more-games page takes its squeeze away again 1.5 s after it is built")
    s.wait(2.9).shot("more-games-unsqueezed")
    s.tap(GAME_2).wait(0.5).mark("end")
    return s


def long_play(seconds):
    """The full play, then round after round of every activity (a photo in each washing) and the
    more-games page until `seconds`: play time for measuring what a long session holds."""
    s = full_play()
    s.title = f"Play for {seconds:g} s: the full play, then every activity again and again."
    rounds = 1
    while s.seconds() < seconds:
        rounds += 1
        s.comment(f"round {rounds}")
        open_activity(s, WASH_PICTURE, "washing")
        wash(s)
        s.back().wait(2.3)
        open_activity(s, DRY_PICTURE, "drying")
        dry(s)
        s.back().wait(2.5)
        open_activity(s, IRON_PICTURE, "ironing")
        iron(s)
        s.back().wait(2.5)
        s.tap(NEXT_ARROW).wait(2.9)
        s.tap(GAME_1).wait(0.3)
        s.tap(MORE_BACK).wait(2.0)
    return s


SCRIPTS = {
    "full_play.script": full_play,
    "second_launch.script": second_launch,
    "clumsy_play.script": clumsy_play,
    "pause_and_cancel.script": pause_and_cancel,
    "squeezed.script": squeezed,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) == 4 and sys.argv[1] == "--long-play":
        with open(sys.argv[3], "w") as f:
            f.write(long_play(float(sys.argv[2])).text())
        return
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "scripts")
    os.makedirs(out, exist_ok=True)
    for name, make in SCRIPTS.items():
        with open(os.path.join(out, name), "w") as f:
            f.write(make().text())


if __name__ == "__main__":
    main()
