#!/usr/bin/env python3
"""Plays the whole game through the real headless program and checks what a player and the
host would observe: the debug log, the host calls, the settings file, the saved photo and
screenshots of the key moments, compared loosely.

    run_e2e.py PROGRAM WORK_DIR whole_game | clumsy_play | pause_and_cancel | squeezed | software | scripts_current

whole_game        the full play (every screen, every activity to its end, the rate-us popup,
                  the photo, the more-games page), then a second launch with the same data
                  folder that finds the rating unlock kept
clumsy_play       the three activities played with every drop first on the floor, then on
                  the target as it is drawn: each comes back, and each activity ends as usual
pause_and_cancel  background and foreground inside an activity, the rate-us popup cancelled
                  twice, the back key on the level and title screens
squeezed          the host's squeeze answer: every screen squeezed, touches still landing on
                  their design points, the more-games page back at full height
software          SDL's software renderer, as where OpenGL is missing: the full play's
                  screenshots and photo as OpenGL draws them, and the first 20 s drawn frame
                  by frame (the loading screen, the title, a fade and a cross-fade)
scripts_current   the scripts in tests/e2e/scripts are what make_scripts.py writes
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing of the run is left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import pictures  # noqa: E402
from whole_play import WHOLE_PLAY, in_order  # noqa: E402

SCRIPTS = os.path.join(HERE, "scripts")


class Checks:
    def __init__(self, name):
        self.name = name
        self.passed = 0
        self.failed = []

    def check(self, ok, what, detail=""):
        if ok:
            self.passed += 1
            print(f"ok     {what}")
        else:
            self.failed.append(what)
            print(f"FAILED {what}" + (f": {detail}" if detail else ""))
        return ok

    def finish(self):
        print(f"{self.name}: {self.passed} passed, {len(self.failed)} failed")
        return 0 if not self.failed else 1


# ---- running the program ----
def screenshots_of(script):
    """The (seconds, name) pairs that the script's "# screenshot" lines ask for."""
    shots = []
    with open(script) as f:
        for line in f:
            words = line.split()
            if len(words) == 4 and words[:2] == ["#", "screenshot"]:
                shots.append((words[2], words[3]))
    return shots


def run(program, script, work, data, extra=(), screenshots=True):
    """Runs the headless program with `script` (and the screenshots it asks for); returns
    (exit code, log lines, shots folder)."""
    name = os.path.splitext(os.path.basename(script))[0]
    shots = os.path.join(work, "shots", name)
    os.makedirs(shots, exist_ok=True)
    log = os.path.join(work, name + ".log")
    command = [program, "--headless", "--script", script, "--data-dir", data, "--log", log, *extra]
    for seconds, shot in screenshots_of(script) if screenshots else ():
        command += ["--screenshot", f"{seconds}:{os.path.join(shots, shot + '.png')}"]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=600)
    if done.stderr:
        sys.stdout.write(done.stderr)
    lines = []
    if os.path.exists(log):
        with open(log) as f:
            lines = f.read().splitlines()
    return done.returncode, lines, shots


def settings_of(data):
    """The keys of <data>/settings.txt as a dict (the file: a header line, "key value" lines,
    "end")."""
    values = {}
    path = os.path.join(data, "settings.txt")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        for line in f.read().splitlines()[1:]:
            words = line.split()
            if len(words) == 2:
                values[words[0]] = int(words[1])
    return values


# ---- the log ----
def noise(line):
    """Lines printed every frame by the screens' polling, which say nothing of the play."""
    return line in ("4.1", "5") or line.startswith(("continues call= ", "Get Scale Height ", "host: getScaleLevel"))


def counter_run(lines, prefix):
    """The counters of the touch-release lines starting with `prefix` (e.g.
    "image_cloths_inmachine["), in order."""
    out = []
    for line in lines:
        if line.startswith(prefix):
            out.append(int(line[len(prefix):line.index("]")]))
    return out


def section(lines, start, end=None):
    """The lines from the first `start` line to the next `end` line after it."""
    i = lines.index(start)
    j = lines.index(end, i + 1) if end and end in lines[i + 1:] else len(lines)
    return lines[i:j]


# ---- pictures ----
def cells_of(shots, names):
    out = {}
    for n in names:
        path = os.path.join(shots, n + ".png")
        out[n] = pictures.Cells(pictures.read(path)) if os.path.exists(path) else None
    return out


def check_screens_differ(c, cells, alike=()):
    """No screenshot is blank, and any two of them differ (except the pairs in `alike`)."""
    names = [n for n, v in cells.items() if v is not None]
    c.check(len(names) == len(cells), "every screenshot was saved", f"missing: {sorted(set(cells) - set(names))}")
    for n in names:
        spread = cells[n].spread()
        c.check(spread > 10, f"screenshot {n} is not a blank frame", f"luminance spread {spread:.1f}")
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if (a, b) in alike or (b, a) in alike:
                continue
            d = pictures.difference(cells[a], cells[b])
            c.check(d > 2.0, f"screenshots {a} and {b} differ", f"mean difference {d:.2f}")


def design_box(grid, x, y, w, h):
    """Cells covering a design rectangle centred at (x, y), unsqueezed 1024 x 768 window."""
    left, top = int(x - w / 2), int(768 - y - h / 2)
    return grid.region(left, top, int(left + w), int(top + h))


# ---- the scenarios ----
def whole_game(program, work, run=run):
    """`run` plays one script as run() does; the browser's tests pass theirs."""
    c = Checks("whole game")
    data = os.path.join(work, "data")
    code, log, shots = run(program, os.path.join(SCRIPTS, "full_play.script"), work, data)
    c.check(code == 0, "the full play ran to its end", f"exit code {code}")
    play = [l for l in log if not noise(l)]

    c.check(not [l for l in log if l.startswith("warning:")], "no warning in the log",
            "; ".join(l for l in log if l.startswith("warning:"))[:300])
    c.check("zarvel and" in log, "launch chose 1024 x 768 with exact fit ('zarvel and')")
    c.check(log.count("host: getScaleLevel") > 600, "the screens kept asking the host for the squeeze")

    ok, missing = in_order(play, WHOLE_PLAY)
    c.check(ok, "the play passes every screen and activity in order", f"missing '{missing}'")

    machine = [l for l in play if l.startswith("cloth_goes_machine=")]
    c.check(machine == [f"cloth_goes_machine={k}" for k in range(1, 6)], "five clothes went into the machine",
            str(machine))
    wash_counts = counter_run(play, "image_cloths_inmachine[")
    # 10 sorts, 5 loads, powder, liquid, door and start: 19 releases; the camera's is lost to
    # the input freeze; one on the popup's Facebook button and one on its close button reach
    # the screen too.
    c.check(wash_counts[:19] == list(range(1, 20)), "washing counts every touch release from 1",
            str(wash_counts))
    c.check(play.count("LEVEL_NO:-3") == 3, "the ironing picture opens after the drying, on every later visit",
            str(play.count("LEVEL_NO:-3")))
    before_rate = log[:log.index("host: rateUs")] if "host: rateUs" in log else log
    c.check("5" not in before_rate, "the drying picture is locked until the rate button")
    c.check("5" in log[log.index("host: rateUs"):] if "host: rateUs" in log else False,
            "the level selection screen finds the unlock after the rate button")

    ironing = section(play, "LEVEL_NO:-3")
    iron_counts = counter_run(ironing, "image_thumb_cloth[")
    c.check(iron_counts[:20] == list(range(1, 21)), "ironing: five drops and fifteen taps, counted from 1",
            str(iron_counts))

    settings = settings_of(data)
    c.check(settings is not None, "the settings file exists")
    settings = settings or {}
    c.check(settings.get("chack_lock_level") == 2, "settings.txt keeps chack_lock_level 2", str(settings))
    c.check(settings.get("temp") == 1 and settings.get("level_open") == 1, "first launch wrote temp 1 and level_open 1",
            str(settings))

    photo_path = os.path.join(data, "Image_Save.png")
    c.check(os.path.exists(photo_path), "the photo Image_Save.png is in the data folder")
    names = ["loading", "title", "levels", "washing-sorting", "washing-clock", "photo-popup", "rate-us",
             "drying-night", "drying-done", "ironing", "ironing-done", "levels-open", "more-games"]
    cells = cells_of(shots, names + ["photo-moment"])
    if os.path.exists(photo_path):
        w, h, depth, colour = pictures.header(photo_path)
        c.check((w, h, depth, colour) == (1024, 768, 8, 6), "the photo is a 1024 x 768 PNG with alpha",
                f"{w} x {h}, depth {depth}, colour type {colour}")
        photo_png = pictures.read(photo_path)
        photo = pictures.Cells(photo_png)
        alpha = sum(photo.cells[r][col][3] for r in range(photo.rows) for col in range(photo.cols)) / (
            photo.rows * photo.cols)
        c.check(alpha > 200, "the photo is opaque where the screen is drawn", f"mean alpha {alpha:.0f}")
        moment = cells["photo-moment"]
        if moment:
            # Rows away from the settings panel (top left) and the camera button (top right),
            # which the photo leaves out.
            top = moment.region(150, 0, 870, 96)
            bottom = moment.region(150, 672, 870, 768)
            upright = pictures.difference(photo, moment, top) + pictures.difference(photo, moment, bottom)
            flipped = pictures.difference(photo, moment.flipped(), top) + pictures.difference(
                photo, moment.flipped(), bottom)
            c.check(upright < 20 and upright * 3 < flipped,
                    "the photo is upright: its top and bottom rows match the screen's",
                    f"difference {upright:.1f} upright, {flipped:.1f} flipped")
            whole = pictures.difference(photo, moment, moment.region(150, 0, 870, 768))
            c.check(whole < 20, "the photo shows the screen of that moment", f"mean difference {whole:.1f}")

    check_screens_differ(c, {n: cells[n] for n in names})
    night, day = cells["drying-night"], cells["drying-done"]
    if night and day:
        c.check(night.mean_luminance() + 20 < day.mean_luminance(), "the drying sky goes dark at night",
                f"night {night.mean_luminance():.0f}, day {day.mean_luminance():.0f}")
    rate, levels = cells["rate-us"], cells["levels"]
    if rate and levels:
        centre = rate.region(312, 234, 712, 534)
        c.check(pictures.difference(rate, levels, centre) > 20, "the rate-us popup covers the middle of the screen")

    # ---- the second launch ----
    code, log2, shots2 = run(program, os.path.join(SCRIPTS, "second_launch.script"), work, data)
    c.check(code == 0, "the second launch ran to its end", f"exit code {code}")
    c.check("5" in log2, "the second launch reads the unlock on the level selection screen")
    c.check("host: rateUs" not in log2, "the second launch needs no rating")
    c.check(settings_of(data) == settings, "the second launch leaves the settings as they were",
            f"{settings_of(data)} after, {settings} before")
    second = cells_of(shots2, ["levels-second-launch"])["levels-second-launch"]
    if second and levels:
        lock = design_box(levels, 739, 566, 120, 140)
        wash_picture = design_box(levels, 281, 566, 300, 200)
        c.check(pictures.difference(second, levels, lock) > 15, "the lock is gone from the drying picture",
                f"{pictures.difference(second, levels, lock):.1f}")
        c.check(pictures.difference(second, levels, wash_picture) < 3, "the rest of the level screen is the same",
                f"{pictures.difference(second, levels, wash_picture):.1f}")
    return c.finish()


def clumsy_play(program, work):
    c = Checks("clumsy play")
    data = os.path.join(work, "data")
    code, log, _ = run(program, os.path.join(SCRIPTS, "clumsy_play.script"), work, data, screenshots=False)
    c.check(code == 0, "the clumsy play ran to its end", f"exit code {code}")
    play = [l for l in log if not noise(l)]
    c.check(not [l for l in log if l.startswith("warning:")], "no warning in the log")

    ok, missing = in_order(play, [
        "cloth_goes_machine=1", "cloth_goes_machine=5",
        "host: AppLovin_FullAd",                  # the end of the wash
        "You pressed back button",
        "host: rateUs",
        "image_thumb_cloth[9]->*",                # drying: the fifth hang, after its drop on the grass
        "host: AppLovin_FullAd",                  # 1 s after the last cloth came down
        "You pressed back button",
        "LEVEL_NO:-3",                            # the ironing picture is open
        "host: moreGames",                        # the fifth cloth ironed
        "You pressed back button",
    ])
    c.check(ok, "each activity plays to its end although every drop missed once", f"missing '{missing}'")
    machine = [l for l in play if l.startswith("cloth_goes_machine=")]
    c.check(machine == [f"cloth_goes_machine={k}" for k in range(1, 6)], "five clothes went into the machine, once each",
            str(machine))
    # 10 sorts, 5 loads, powder and liquid, each dropped twice; door and start: 36 releases.
    wash_counts = counter_run(play, "image_cloths_inmachine[")
    c.check(wash_counts == list(range(1, 37)), "washing: every drop made twice, every release counted",
            str(wash_counts))
    drying = section(play, "host: rateUs", "LEVEL_NO:-3")
    dry_counts = counter_run(drying, "image_thumb_cloth[")
    # Five hangs dropped twice: 10 releases, counted from 0 (a take-down's own release falls in
    # the input freeze of its step and is not seen).
    c.check(dry_counts == list(range(0, 10)), "drying: every hang made twice", str(dry_counts))
    ironing = section(play, "LEVEL_NO:-3")
    iron_counts = counter_run(ironing, "image_thumb_cloth[")
    c.check(iron_counts[:25] == list(range(1, 26)), "ironing: ten drops and fifteen taps, counted from 1",
            str(iron_counts))
    settings = settings_of(data) or {}
    c.check(settings.get("chack_lock_level") == 2, "the rating unlock is stored", str(settings))
    return c.finish()


def pause_and_cancel(program, work):
    c = Checks("pause and cancel")
    data = os.path.join(work, "data")
    code, log, shots = run(program, os.path.join(SCRIPTS, "pause_and_cancel.script"), work, data)
    c.check(code == 0, "the run reached its end", f"exit code {code}")
    play = [l for l in log if not noise(l)]
    c.check(not [l for l in log if l.startswith("warning:")], "no warning in the log")
    machine = [l for l in play if l.startswith("cloth_goes_machine=")]
    c.check(machine == [f"cloth_goes_machine={k}" for k in range(1, 6)],
            "after the background and foreground the washing goes on to its end", str(machine))
    counts = counter_run(play, "image_cloths_inmachine[")
    c.check(counts == list(range(1, 20)), "no touch release was lost or doubled by the pause", str(counts))
    ok, missing = in_order(play, ["cloth_goes_machine=5", "host: AppLovin_FullAd", "You pressed back button",
                                  "host: AppLovin_FullAd", "You pressed back button", "You pressed back button",
                                  "host: extiDialog"])
    c.check(ok, "back to the level screen, the title and the host's exit dialog", f"missing '{missing}'")
    c.check("host: rateUs" not in log and "5" not in log, "cancel does not unlock the drying activity")
    settings = settings_of(data) or {}
    c.check("chack_lock_level" not in settings, "cancel stores nothing", str(settings))
    cells = cells_of(shots, ["levels-before-popup", "popup-open", "after-cancel"])
    if all(cells.values()):
        before, popup, after = cells["levels-before-popup"], cells["popup-open"], cells["after-cancel"]
        c.check(pictures.difference(popup, before) > 10, "the rate-us popup shows",
                f"{pictures.difference(popup, before):.1f}")
        c.check(pictures.difference(after, before) < 2, "after cancel the level screen is as before",
                f"{pictures.difference(after, before):.1f}")
    return c.finish()


def squeezed(program, work):
    c = Checks("squeezed")
    data = os.path.join(work, "data")
    code, log, shots = run(program, os.path.join(SCRIPTS, "squeezed.script"), work, data, ["--squeeze", "1,1,0.9"])
    c.check(code == 0, "the run reached its end", f"exit code {code}")
    c.check(not [l for l in log if l.startswith("warning:")], "no warning in the log")
    c.check(log.count("host: getScaleLevel") == 3, "the host is asked three times, until it answers",
            str(log.count("host: getScaleLevel")))
    ok, missing = in_order(log, ["not zero call= 0.900000", "zarvel_VIEW_SCALE= 0.900000"])
    c.check(ok, "the loading screen takes the answer and squeezes", f"missing '{missing}'")
    ok, missing = in_order(log, ["image_cloths_inmachine[1]->setPosition(Vec2(421,160));",
                                 "image_cloths_inmachine[2]->setPosition(Vec2(687,160));"])
    c.check(ok, "touches on the squeezed washing screen land on its design points", f"missing '{missing}'")
    c.check("host: Game_2_clicked" in log, "the more-games page, back at full height, takes its taps where they are drawn")
    cells = cells_of(shots, ["levels-squeezed", "washing-squeezed", "more-games-unsqueezed"])
    for name in ("levels-squeezed", "washing-squeezed"):
        grid = cells[name]
        if not grid:
            c.check(False, f"screenshot {name} was saved")
            continue
        band = grid.mean_luminance(grid.region(0, 700, 1024, 768))
        above = grid.mean_luminance(grid.region(0, 600, 1024, 680))
        c.check(band < 3 and above > 30, f"{name}: the bottom tenth of the window is left empty",
                f"luminance {band:.1f} at the bottom, {above:.1f} above")
    more = cells["more-games-unsqueezed"]
    if more:
        band = more.mean_luminance(more.region(0, 700, 1024, 768))
        c.check(band > 3, "the more-games page fills the window again", f"luminance {band:.1f} at the bottom")
    return c.finish()


def software(program, work):
    c = Checks("software")
    script = os.path.join(SCRIPTS, "full_play.script")
    names = [name for _, name in screenshots_of(script)] + ["photo"]
    drawn = {}
    for renderer, extra in (("opengl", []), ("software", ["--software"])):
        folder = os.path.join(work, renderer)
        code, _, shots = run(program, script, folder, os.path.join(folder, "data"), extra)
        c.check(code == 0, f"the full play drawn by {renderer} ran to its end", f"exit code {code}")
        if os.path.exists(os.path.join(folder, "data", "Image_Save.png")):
            shutil.copy(os.path.join(folder, "data", "Image_Save.png"), os.path.join(shots, "photo.png"))
        drawn[renderer] = {n: pictures.read(os.path.join(shots, n + ".png")) for n in names
                           if os.path.exists(os.path.join(shots, n + ".png"))}
    for name in names:
        gl, sw = drawn["opengl"].get(name), drawn["software"].get(name)
        if not (gl and sw):
            c.check(False, f"{name} was saved by both renderers")
            continue
        # The two sample scaled pictures apart and round their edges a pixel apart: loosely
        # alike over all and in every 32-pixel block, where a missing picture would show.
        alike, detail = pictures.loosely_alike(gl, sw)
        c.check(alike, f"{name}: the software renderer draws what OpenGL draws", detail)
    folder = os.path.join(work, "every-frame")
    code, _, _ = run(program, script, folder, os.path.join(folder, "data"),
                     ["--software", "--draw-every-frame", "--seconds", "20"], screenshots=False)
    c.check(code == 0, "the software renderer draws every frame of the first 20 s", f"exit code {code}")
    return c.finish()


def scripts_current(_program, work):
    c = Checks("scripts current")
    out = os.path.join(work, "written")
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([sys.executable, os.path.join(HERE, "make_scripts.py"), out], check=True)
    for name in sorted(os.listdir(out)):
        c.check(filecmp.cmp(os.path.join(out, name), os.path.join(SCRIPTS, name), shallow=False),
                f"{name} is as make_scripts.py writes it")
    return c.finish()


SCENARIOS = {"whole_game": whole_game, "clumsy_play": clumsy_play, "pause_and_cancel": pause_and_cancel, "squeezed": squeezed,
             "software": software, "scripts_current": scripts_current}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in SCENARIOS:
        print(__doc__)
        return 2
    program, work, scenario = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    return SCENARIOS[scenario](os.path.abspath(program), work)


if __name__ == "__main__":
    sys.exit(main())
