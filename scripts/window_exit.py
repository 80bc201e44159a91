#!/usr/bin/env python3
"""The exit after a whole play-through, as a player has it: the game in a real window on a
virtual X screen (Xvfb), the full play (tests/e2e/scripts/full_play.script) played into it in
real time with xdotool's mouse and keys, then the window closed and the time until the process
is gone, beside plain SDL (bare_sdl_start PICTURE --until-quit) closed the same way after a few
seconds of frames. Sounds play on SDL's dummy audio driver, so that they are decoded as in any
window.

    window_exit.py PROGRAM BARE_SDL_START PICTURE SCRIPT [--runs N] [--json FILE] [--work DIR]

The window is closed with SIGTERM, which SDL turns into its quit event, as it does a click on
the window's close button. The script's touches are in the pixels of a 1024 x 768 window from
the top left; they are put where the game draws that point in the window, letterboxed. Real
time drifts from the game's clock whenever a frame runs long, so each gesture (a touch down, a
tap, a key) waits until the game has written as many "host: getScaleLevel" lines (at least one
a frame on every screen) as a headless run of the same script has by then; the
rest of the gesture follows in real time. Each play is checked by its log (every activity done,
the more-games page visited) and its photo; a play that went astray is not measured but played
again, and its trace (the events sent, the lines seen, both timed) is left in --work's folder.
Needs Xvfb and xdotool (scripts/setup.sh --test). Prints one line of figures, and with --json
writes them to FILE; with --work the plays' logs and data are kept in DIR.
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "desktop"))
from xscreen import DESIGN, start_xvfb, viewport  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from whole_play import WHOLE_PLAY, in_order  # noqa: E402

SCREEN = (1366, 768)
# A line the game writes at least once a frame on every screen: its count is the game's clock.
TICK = "host: getScaleLevel"


def fail(message):
    sys.exit("window_exit: " + message)


def read_script(path):
    """The script's events as (seconds, kind, x, y)."""
    events = []
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            x, y = (float(words[2]), float(words[3])) if len(words) >= 4 else (0.0, 0.0)
            events.append((float(words[0]), words[1], x, y))
    return events


def ticks_before(program, script, times):
    """How many TICK lines a headless run of `script` has written when each of `times` (s) comes."""
    counts = []
    data = tempfile.mkdtemp()
    try:
        for i, seconds in enumerate(times):
            log = os.path.join(data, "log.txt")
            subprocess.run([program, "--headless", "--null-platform", "--script", script,
                            "--seconds", f"{max(seconds - 1 / 60, 1 / 60):.6f}", "--data-dir", os.path.join(data, f"d{i}"),
                            "--log", log], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(log, errors="replace") as f:
                counts.append(sum(line == TICK for line in f.read().splitlines()))
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return counts


class Log:
    """The game's log file, read as it grows; each line with the time it was seen."""

    def __init__(self, path):
        self.path = path
        self.file = None
        self.lines = []
        self.partial = ""

    def poll(self):
        if self.file is None:
            try:
                self.file = open(self.path, errors="replace")
            except FileNotFoundError:
                return
        data = self.file.read()
        if data:
            now = time.perf_counter()
            data = self.partial + data
            parts = data.split("\n")
            self.partial = parts.pop()
            self.lines += [(now, line) for line in parts]

    def close(self):
        if self.file:
            self.file.close()


def close_ms(child):
    """ms from SIGTERM (the window closed) to the process gone. The wait blocks in waitpid,
    which returns the moment the process is gone: Popen.wait with a timeout polls, sleeping
    up to 50 ms between looks, and would round the figure up to its next look."""
    hung = threading.Timer(30, child.kill)
    start = time.perf_counter()
    child.send_signal(signal.SIGTERM)
    hung.start()
    child.wait()
    took = (time.perf_counter() - start) * 1000
    hung.cancel()
    return float("inf") if child.returncode == -signal.SIGKILL else took


def play(program, events, clock, env, work):
    """Plays the script into the game's window; returns (exit ms, what the log says was not
    done)."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    log = Log(os.path.join(work, "game.log"))
    game = subprocess.Popen([program, "--data-dir", os.path.join(work, "data"), "--log", log.path], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def xdotool(*args):
        return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True).stdout

    def wait_until(deadline):
        while True:
            log.poll()
            now = time.perf_counter()
            if now >= deadline:
                return
            time.sleep(min(0.004, deadline - now))

    try:
        window = xdotool("search", "--sync", "--name", "^Frandelwickery$").split()[0]
        # The picture letterboxed in the window; a "view:" line says where when the window is
        # not the design's size.
        geometry = xdotool("getwindowgeometry", window).split("Geometry: ")[1].split()[0]
        width, height = (int(v) for v in geometry.split("x"))
        scale = min(width / DESIGN[0], height / DESIGN[1])
        left, top = (width - DESIGN[0] * scale) / 2, (height - DESIGN[1] * scale) / 2
        # The game's clock starts at its launch, which its first line tells.
        end = time.perf_counter() + 30
        while not log.lines:
            log.poll()
            if time.perf_counter() > end:
                fail("the game wrote no line within 30 s of its start")
            time.sleep(0.004)
        start = log.lines[0][0]
        view = next((line for _, line in log.lines if line.startswith("view: ")), None)
        if view:
            left, top, scale = viewport(view)

        def point(x, y):
            return str(round(left + x * scale)), str(round(top + y * scale))

        sent = []
        offset = start  # real time = offset + the game's time
        ticks = 0

        def wait_for_ticks(count):
            nonlocal ticks
            limit = time.perf_counter() + 30
            while ticks < count:
                log.poll()
                ticks = sum(line == TICK for _, line in log.lines)
                if time.perf_counter() > limit:
                    return False
                time.sleep(0.004)
            return True

        for seconds, kind, x, y in events:
            wait_until(offset + seconds)
            if seconds in clock:
                # The start of a gesture: when the game's own clock is there too, and the rest
                # of the gesture in real time from it.
                if not wait_for_ticks(clock[seconds]):
                    trace(work, start, log, sent)
                    return close_ms(game), [f"the game's clock stopped before {seconds} s"]
                offset = time.perf_counter() - seconds
            sent.append(f"{time.perf_counter() - start:.3f} {seconds:.2f} {kind} {x} {y} offset {offset - start:.3f}")
            if kind == "down":
                xdotool("mousemove", "--window", window, *point(x, y), "mousedown", "1")
            elif kind == "move":
                xdotool("mousemove", "--window", window, *point(x, y))
            elif kind == "up":
                xdotool("mousemove", "--window", window, *point(x, y), "mouseup", "1")
            elif kind == "tap":
                # Up a frame after down, as a headless run has it; in one call, as a finger's
                # tap would not wait for a program to start.
                xdotool("mousemove", "--window", window, *point(x, y), "mousedown", "1", "sleep", "0.017", "mouseup", "1")
            elif kind == "back":
                xdotool("key", "--window", window, "Escape")
            # background and foreground: not in the full play
        wait_until(offset + events[-1][0] + 2.0)  # as the headless run, 2 s past the last event
        log.poll()
        text = [line for _, line in log.lines]
        ok, first_missing = in_order(text, WHOLE_PLAY)
        missing = [] if ok else [f"'{first_missing}' and what follows it"]
        if not os.path.exists(os.path.join(work, "data", "Image_Save.png")):
            missing.append("the photo Image_Save.png")
        if missing:
            trace(work, start, log, sent)
        return close_ms(game), missing
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        log.close()


def trace(work, start, log, sent):
    with open(os.path.join(work, "trace.txt"), "w") as f:
        f.write("\n".join(sent) + "\n")
        for t, line in log.lines:
            f.write(f"{t - start:.3f} {line}\n")


def bare(command, env, seconds):
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(seconds)
    if child.poll() is not None:
        fail(f"{command[0]} ended by itself with {child.returncode}")
    return close_ms(child)


def main():
    args = sys.argv[1:]
    runs, out, keep = 3, None, None
    if "--runs" in args:
        i = args.index("--runs")
        runs = int(args[i + 1])
        del args[i:i + 2]
    if "--json" in args:
        i = args.index("--json")
        out = args[i + 1]
        del args[i:i + 2]
    if "--work" in args:
        i = args.index("--work")
        keep = args[i + 1]
        del args[i:i + 2]
    if len(args) != 4:
        sys.exit(__doc__)
    program, bare_program, picture, script = args
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            fail(f"{tool} is not installed (scripts/setup.sh --test installs it)")

    events = read_script(script)
    # Where each gesture starts (a touch down, a tap, a key) on the game's clock.
    starts = sorted({t for t, kind, _, _ in events if kind in ("down", "tap", "back", "background", "foreground")})
    clock = dict(zip(starts, ticks_before(program, script, starts)))

    xvfb, display = start_xvfb(SCREEN)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", MESA_SHADER_CACHE_DISABLE="true")
    for name in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    work = keep or tempfile.mkdtemp()
    exits, floor = [], []
    try:
        # One after the other, so that the machine's speed meets both alike.
        astray = 0
        while len(exits) < runs:
            i = len(exits)
            ms, missing = play(program, events, clock, env, os.path.join(work, f"play{i}-{astray}"))
            if missing:
                # A touch lost to a machine too busy to keep the frames: played again, once
                # for each run at most.
                astray += 1
                print(f"play {i + 1} went astray: {'; '.join(missing)}", file=sys.stderr)
                if astray > runs:
                    fail(f"{astray} plays went astray")
                continue
            exits.append(ms)
            floor.append(bare([bare_program, picture, "--until-quit"], env, 3.0))
            print(f"play {i + 1}: exit {ms:.0f} ms; plain SDL {floor[-1]:.0f} ms", file=sys.stderr)
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)
        xvfb.terminate()
        xvfb.wait()
    result = {"game": exits, "bare": floor, "ratio": statistics.median(exits) / statistics.median(floor)}
    print(f"exit after a play-through in a window: the game {statistics.median(exits):.0f} ms "
          f"({min(exits):.0f} to {max(exits):.0f}), plain SDL {statistics.median(floor):.0f} ms "
          f"({min(floor):.0f} to {max(floor):.0f}), {result['ratio']:.2f} x, medians of {runs} runs")
    if out:
        with open(out, "w") as f:
            json.dump(result, f)


if __name__ == "__main__":
    main()
