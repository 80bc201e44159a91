#!/usr/bin/env python3
"""The whole washing played with keys only in a real window on a virtual X screen (Xvfb):
xdotool's Space, Tab and arrows open it from the title and the level selection screen, sort the
ten clothes, load the machine, pour, close the door and start the wash; the log must show every
cloth in the machine and the end of the wash (its full-screen advertisement).

    keys_window_test.py PROGRAM WORK_DIR

Needs Xvfb and xdotool. Takes some 60 s of real time.
"""
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xscreen import start_xvfb  # noqa: E402
from window_test import Log, clean_up, fail, stop  # noqa: E402

SCREEN = (1024, 768)
RELEASE = "image_cloths_inmachine["


def main():
    program, work = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            fail(f"{tool} is not installed (scripts/setup.sh --test installs it)")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    xvfb, display = start_xvfb(SCREEN)
    env = dict(os.environ, DISPLAY=display, MESA_SHADER_CACHE_DISABLE="true")
    for name in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    log = Log(os.path.join(work, "game.log"))
    game = None
    try:
        game = subprocess.Popen([program, "--window", "1024x768", "--data-dir", os.path.join(work, "data"),
                                 "--log", log.path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def xdotool(*args):
            return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True).stdout

        window = xdotool("search", "--sync", "--name", "^Frandelwickery$").split()[0]
        def key(*names):
            for name in names:
                xdotool("key", "--window", window, name)
                time.sleep(0.15)

        def releases():
            return sum(RELEASE in line for line in log.lines())

        def choose_until_released(count, seconds=10):
            """Space until the count-th release is logged (a key lost in a freeze is pressed again)."""
            end = time.time() + seconds
            while time.time() < end:
                if releases() >= count:
                    return
                key("space")
                time.sleep(0.4)
            fail(f"release {count} never came; the log ends {log.lines()[-3:]}")

        # Space on the title chooses its play button (the ring starts there) once the loading
        # screen is over; on the level selection screen, the washing picture.
        log.mark()
        log.wait_for("4.1", 40, poke=lambda: key("space"), every=1.0)  # the level selection screen
        time.sleep(1.5)
        key("Tab", "Right", "Left", "space")
        # The level selection screen writes its line every frame until the washing screen has
        # taken its place.
        log.wait_until_quiet("4.1", 30)
        time.sleep(1.0)
        print("in the washing screen")

        done = 0
        key("Tab")  # the first key shows the ring, on what the hand pointer shows
        for k in range(10):
            # Tab and the arrows go there and back; Space takes up what the ring shows and
            # lets it go on the basket it then shows.
            key("Tab", "Right", "Left", "Left")
            key("space")
            time.sleep(0.3)
            done += 1
            choose_until_released(done)
            time.sleep(0.2)
        print("sorted: ", releases(), "releases")
        time.sleep(1.5)  # the baskets slide, the blue clothes come free
        for k in range(5):
            key("space")
            time.sleep(0.3)
            done += 1
            choose_until_released(done)
            log.wait_for(f"cloth_goes_machine={k + 1}", 10)
            time.sleep(1.6)  # the throw
        print("loaded:", log.wait_for("cloth_goes_machine=5", 1))
        for thing in ("powder", "liquid"):
            key("space")
            time.sleep(0.3)
            done += 1
            choose_until_released(done)
            time.sleep(2.2)  # the pour
            print("poured the", thing)
        log.mark()
        key("space")  # the door
        time.sleep(0.5)
        key("space")  # the start button
        print("the end of the wash:", log.wait_for("host: AppLovin_FullAd", 15))

        stop(game)
    finally:
        clean_up(game, xvfb)
    print("PASS")


if __name__ == "__main__":
    main()
