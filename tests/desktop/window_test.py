#!/usr/bin/env python3
"""The game in a real window on a virtual X screen (Xvfb), driven from outside as a player and a
window manager would: the window resized, made fullscreen with F11, maximised, and after each
the play button clicked where it is drawn; the log must show the level selection screen opened.
A press whose release is lost while the window is minimised must leave the next click a click,
and Enter on the exit question must keep the game running.

    window_test.py PROGRAM WORK_DIR [SCREENSHOT.png] [--window-manager]

With --window-manager the screen has one (openbox), which decorates the window, carries out
the desktop's fullscreen mode and maximises it when asked (wmctrl); without, the program is
alone on a bare X server, as in a kiosk. Needs Xvfb, xdotool, xwd and xwininfo (and openbox, wmctrl). Also checks what the program says on stderr on a machine without a
sound card: one line, none of alsa-lib's own. Takes some 30 s, most of it the loading screen.
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import pictures  # noqa: E402
from xscreen import DESIGN, start_xvfb, viewport  # noqa: E402

SCREEN = (1366, 768)
# The play button of the title screen, in design units (1024 x 768, y up), and a bare spot of it.
PLAY = (500, 300)
BARE = (950, 420)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Log:
    """The game's log file, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.seen = 0

    def lines(self):
        try:
            with open(self.path, errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def mark(self):
        self.seen = len(self.lines())

    def wait_for(self, what, seconds, poke=None, every=0.5):
        """Waits for a line containing `what` after the mark; calls `poke` every `every` s."""
        end = time.time() + seconds
        while time.time() < end:
            for line in self.lines()[self.seen:]:
                if what in line:
                    return line
            if poke:
                poke()
            time.sleep(every)
        fail(f"no '{what}' in the log within {seconds} s; its last lines: {self.lines()[-5:]}")

    def wait_until_quiet(self, what, seconds):
        """Waits until no new line containing `what` has come for a second: the screen that
        writes it every frame has gone."""
        end = time.time() + seconds
        count = -1
        while time.time() < end:
            now = sum(what in line for line in self.lines())
            if now == count:
                return
            count = now
            time.sleep(1)
        fail(f"'{what}' still comes after {seconds} s")


def read_xwd(path):
    """An X window dump (24 or 32 bits a pixel, as Xvfb at depth 24 makes them) as a picture."""
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if bits_per_pixel not in (24, 32):
        fail(f"the screenshot has {bits_per_pixel} bits a pixel")
    step = bits_per_pixel // 8
    start = header_size + ncolors * 12
    rgba = bytearray(width * height * 4)
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        out = bytearray(width * 4)
        # Least significant byte first: blue, green, red (and one unused with 32 bits).
        first = (2, 1, 0) if byte_order == 0 else (step - 3, step - 2, step - 1)
        for c in range(3):
            out[c::4] = row[first[c]::step]
        out[3::4] = b"\xff" * width
        rgba[y * width * 4:(y + 1) * width * 4] = out
    return width, height, bytes(rgba)


def stop(game):
    """Asks the game to end as a session's logout does, and kills it when it has not ended within
    ten seconds."""
    game.send_signal(signal.SIGTERM)
    try:
        game.wait(10)
    except subprocess.TimeoutExpired:
        game.kill()


def clean_up(game, *servers):
    """Kills the game when it still runs, then ends each program it ran on that was started (the
    window manager, the X server)."""
    if game and game.poll() is None:
        game.kill()
        game.wait()
    for server in servers:
        if server:
            server.terminate()
            server.wait()


def main():
    managed = "--window-manager" in sys.argv
    args = [a for a in sys.argv[1:] if a != "--window-manager"]
    program, work = args[0], args[1]
    screenshot = args[2] if len(args) > 2 else os.path.join(work, "resized.png")
    for tool in ("Xvfb", "xdotool", "xwd", "xwininfo") + (("openbox", "wmctrl") if managed else ()):
        if not shutil.which(tool):
            fail(f"{tool} is not installed (scripts/setup.sh --test installs it)")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    xvfb, display = start_xvfb(SCREEN)
    env = dict(os.environ, DISPLAY=display)
    for name in ("SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "WAYLAND_DISPLAY"):
        env.pop(name, None)  # the program chooses as it would on a desktop
    env["MESA_SHADER_CACHE_DISABLE"] = "true"

    log = Log(os.path.join(work, "game.log"))
    stderr_path = os.path.join(work, "stderr.txt")
    game = manager = None
    try:
        if managed:
            manager = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(50):  # until it names itself on the root window
                if subprocess.run(["wmctrl", "-m"], env=env, capture_output=True).returncode == 0:
                    break
                time.sleep(0.1)
        with open(stderr_path, "w") as err:
            game = subprocess.Popen([program, "--data-dir", os.path.join(work, "data"), "--log", log.path],
                                    env=env, stderr=err, stdout=subprocess.DEVNULL)

        def xdotool(*args):
            return subprocess.run(["xdotool", *args], env=env, check=True, capture_output=True, text=True).stdout

        window = xdotool("search", "--sync", "--name", "^Frandelwickery$").split()[0]
        geometry = xdotool("getwindowgeometry", window)
        print("window opened:", " ".join(geometry.split()))
        size = geometry.split("Geometry: ")[1].split()[0]
        w, h = (int(v) for v in size.split("x"))
        if w * 3 != h * 4 or h > SCREEN[1] or w > SCREEN[0]:
            fail(f"the window opened at {size}, not 4:3 inside the {SCREEN[0]}x{SCREEN[1]} screen")

        def play(line):
            """Clicks the play button through the mapping the log line gives, until the level
            selection screen says it runs."""
            x, y, scale = viewport(line)
            px, py = int(x + PLAY[0] * scale), int(y + (DESIGN[1] - PLAY[1]) * scale)

            def click():
                xdotool("mousemove", "--window", window, str(px), str(py), "click", "1")

            log.wait_for("4.1", 30, poke=click)
            print(f"  the play button at ({px}, {py}) opened the level selection screen")

        def back_to_title():
            """The back key until the level screen hears it (1 s of the game's time after it
            is built, which a loaded machine makes longer), then its fade to the title."""
            log.mark()
            log.wait_for("You pressed back button", 30, every=1.0,
                         poke=lambda: xdotool("key", "--window", window, "Escape"))
            log.wait_until_quiet("4.1", 30)  # the level screen writes it every frame it runs
            log.mark()

        # Resized from outside to another shape: bars left and right.
        log.mark()
        time.sleep(1)
        xdotool("windowsize", window, "1200", "600")
        line = log.wait_for("view: 1200x600 pixels", 10)
        print("resized:", line)
        if viewport(line) != (200.0, 0.0, 800 / 1024):
            fail(f"the picture is not 800x600 in the middle of the 1200x600 window: {line}")
        time.sleep(11)  # the loading screen's 10 s and its fade
        subprocess.run(["xwd", "-silent", "-id", window, "-out", os.path.join(work, "resized.xwd")], env=env, check=True)
        width, height, rgba = read_xwd(os.path.join(work, "resized.xwd"))
        pictures.write(screenshot, width, height, rgba)
        print("screenshot of the resized window:", screenshot)
        play(line)
        back_to_title()

        # A press whose release is lost: the button goes down on a bare spot of the title, the
        # window is minimised (hidden, where there is no window manager), the button comes up
        # while it is away, the window comes back; then one click on play must open the level
        # selection (SDL, which never heard the release, passes that click's press over).
        x, y, scale = viewport(line)
        px, py = int(x + PLAY[0] * scale), int(y + (DESIGN[1] - PLAY[1]) * scale)
        bx, by = int(x + BARE[0] * scale), int(y + (DESIGN[1] - BARE[1]) * scale)
        time.sleep(1)  # the title's fade in
        xdotool("mousemove", "--window", window, str(bx), str(by), "mousedown", "1")
        time.sleep(0.5)
        if managed:
            xdotool("windowminimize", "--sync", window)
        else:
            xdotool("windowunmap", "--sync", window)
        time.sleep(0.5)
        xdotool("mouseup", "1")
        time.sleep(0.5)
        if managed:
            xdotool("windowactivate", "--sync", window)
        else:
            xdotool("windowmap", "--sync", window)
        time.sleep(1)
        log.mark()
        xdotool("mousemove", "--window", window, str(px), str(py), "click", "1")
        log.wait_for("4.1", 10)
        print("  after a release lost while minimised, one click on play opened the level selection screen")
        back_to_title()

        # F11: the desktop's fullscreen mode, the picture letterboxed on the whole screen.
        xdotool("key", "--window", window, "F11")
        log.wait_for("window: fullscreen", 5)
        line = log.wait_for(f"view: {SCREEN[0]}x{SCREEN[1]} pixels", 10)
        print("fullscreen:", line)
        # The window itself covers the screen: the program draws for the window there is.
        geometry = " ".join(xdotool("getwindowgeometry", window).split())
        if "Position: 0,0" not in geometry or f"Geometry: {SCREEN[0]}x{SCREEN[1]}" not in geometry:
            fail(f"fullscreen, the window is not the screen: {geometry}")
        play(line)
        back_to_title()
        xdotool("key", "--window", window, "F11")
        log.wait_for("window: in a window", 5)
        print("back in a window:", log.wait_for("view: 1200x600 pixels", 5))
        geometry = " ".join(xdotool("getwindowgeometry", window).split())
        if "Geometry: 1200x600" not in geometry:
            fail(f"back in a window, the window is not 1200x600 again: {geometry}")

        # Maximised, from a size of its own first: by the window manager, or where there is none,
        # moved and sized as one would.
        log.mark()
        xdotool("windowsize", window, "700", "700")
        log.wait_for("view: 700x700 pixels, the picture 700x525 at (0, 88)", 10)
        log.mark()
        if managed:
            subprocess.run(["wmctrl", "-i", "-r", window, "-b", "add,maximized_vert,maximized_horz"], env=env, check=True)
        else:
            xdotool("windowmove", window, "0", "0")
            xdotool("windowsize", window, "100%", "100%")
        line = log.wait_for(f"view: {SCREEN[0]}x", 10)  # the whole width; the height less a title bar
        print("maximised:", line)
        play(line)

        # The exit question: Escape on the title asks it, Enter answers it, and the game plays on.
        back_to_title()
        log.wait_for("host: extiDialog", 30, every=1.0,
                     poke=lambda: xdotool("key", "--window", window, "Escape"))
        def dialogs():
            """The windows named as the game that are not its window: the exit question."""
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=env, check=True, capture_output=True,
                                  text=True).stdout
            ids = [int(line.split()[0], 16) for line in tree.splitlines() if '"Frandelwickery":' in line]
            return [str(i) for i in ids if i != int(window)]

        for _ in range(100):
            if dialogs():
                break
            time.sleep(0.1)
        else:
            fail("no exit question opened after the back key on the title")
        dialog = dialogs()[0]
        time.sleep(0.5)
        xdotool("windowfocus", "--sync", dialog)
        xdotool("key", "Return")
        for _ in range(50):
            if not dialogs():
                break
            time.sleep(0.1)
        else:
            fail("Enter did not close the exit question")
        time.sleep(1)
        if game.poll() is not None:
            fail(f"Enter on the exit question left the game (exit code {game.returncode})")
        print("  Enter on the exit question kept the game running")
        play(line)

        stop(game)
    finally:
        clean_up(game, manager, xvfb)

    # No sound card here: one line says so; alsa-lib's own lines are not shown.
    with open(stderr_path, errors="replace") as f:
        said = [line for line in f.read().splitlines() if line.strip()]
    print("stderr:", said)
    if any(line.startswith("ALSA lib") for line in said):
        fail("alsa-lib's lines reach stderr")
    if len(said) > 1:
        fail(f"more than one line on stderr: {said}")
    print("PASS")


if __name__ == "__main__":
    main()
