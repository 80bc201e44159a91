#!/usr/bin/env python3
"""Kiosk mode and the exit dialog's language, in a real window on a virtual X screen under a
window manager (openbox), driven from outside as a child and a parent would.

    kiosk_test.py PROGRAM WORK_DIR

--kiosk: the back key on the title (Escape, and the keyboard's Back key) asks nothing, the
window manager's close leaves the game running, a tap on a cloth plays the button sound, and
the parent's Ctrl+Alt+Q ends the game. Without --kiosk and with LANG=de_DE.UTF-8, Escape on
the title opens the exit dialog in German; its screenshot is WORK_DIR/exit-dialog-de.png;
--verbose leaves the lines the game writes every frame to the log file. --nosound looks for no
sound device.
The window's WM_CLASS is the menu entry's name, and it has an icon. Needs Xvfb, xdotool, xwd,
xprop, openbox and wmctrl (scripts/setup.sh --test).
"""
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import pictures  # noqa: E402
from checklist import check, finish  # noqa: E402
from window_test import Log, read_xwd  # noqa: E402
from xscreen import DESIGN, start_xvfb, viewport  # noqa: E402

SCREEN = (1024, 768)
# Design units, y up (tests/e2e/make_scripts.py has them all).
PLAY = (500, 300)
WASH_PICTURE = (281, 566)
FIRST_CLOTH = (92, 156)


class Screen:
    """Xvfb with openbox on it, and the game started there."""

    def __init__(self, work):
        self.work = work
        self.xvfb, display = start_xvfb(SCREEN)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LC_MESSAGES")}
        self.env.update(DISPLAY=display, MESA_SHADER_CACHE_DISABLE="true", SDL_AUDIODRIVER="dummy",
                        XDG_CONFIG_HOME=os.path.join(work, "config"))
        self.manager = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if subprocess.run(["wmctrl", "-m"], env=self.env, capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        self.game = None

    def start(self, name, program, *args, lang="C.UTF-8"):
        self.log = Log(os.path.join(self.work, name + ".log"))
        env = dict(self.env, LANG=lang)
        self.stderr = os.path.join(self.work, name + ".stderr")
        with open(self.stderr, "w") as err:
            self.game = subprocess.Popen([program, "--data-dir", os.path.join(self.work, name), "--no-album",
                                          "--log", self.log.path, *args], env=env, stdout=subprocess.DEVNULL, stderr=err)
        self.window = self.xdotool("search", "--sync", "--name", "^Frandelwickery$").split()[0]
        time.sleep(12)  # the loading screen's 10 s and its fade to the title
        # The last size the window took, as the log says at every change; a window of the
        # size it opened at has the picture filling it.
        views = [line for line in self.log.lines() if "view: " in line]
        if views:
            self.view = viewport(views[-1])
        else:
            width = int(self.xdotool("getwindowgeometry", self.window).split("Geometry: ")[1].split("x")[0])
            self.view = (0.0, 0.0, width / DESIGN[0])

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, check=True, capture_output=True, text=True).stdout

    def at(self, point):
        x, y, scale = self.view
        return str(int(x + point[0] * scale)), str(int(y + (DESIGN[1] - point[1]) * scale))

    def tap(self, point):
        self.xdotool("mousemove", "--window", self.window, *self.at(point), "click", "1")

    def windows(self):
        """The windows the window manager shows with the game's name (the dialog's too)."""
        r = subprocess.run(["wmctrl", "-l"], env=self.env, capture_output=True, text=True)
        return [line.split()[0] for line in r.stdout.splitlines() if line.endswith(" Frandelwickery")]

    def running(self, seconds=1.5):
        """Whether the game is still running `seconds` from now."""
        time.sleep(seconds)
        return self.game.poll() is None

    def stop(self):
        if self.game and self.game.poll() is None:
            self.game.kill()
            self.game.wait()

    def close(self):
        self.stop()
        self.manager.terminate()
        self.manager.wait()
        self.xvfb.terminate()
        self.xvfb.wait()


def kiosk(screen, program):
    screen.start("kiosk", program, "--kiosk")
    log = screen.log
    # Known to the desktop by the menu entry's name, with the game's icon.
    props = subprocess.run(["xprop", "-id", screen.window, "WM_CLASS", "_NET_WM_ICON"], env=screen.env,
                           capture_output=True, text=True).stdout
    check('WM_CLASS(STRING) = "org.frandelwickery.Frandelwickery", "org.frandelwickery.Frandelwickery"' in props,
          "the window's WM_CLASS is the menu entry's name", props[:200])
    check("_NET_WM_ICON(CARDINAL) = " in props, "the window has the game's icon", props[-200:])
    # The back key on the title, as Escape and as the keyboard's Back key: asked for, no dialog.
    for key in ("Escape", "XF86Back"):
        log.mark()
        screen.xdotool("key", "--window", screen.window, key)
        log.wait_for("host: extiDialog", 10)
        check(screen.running() and len(screen.windows()) == 1, f"kiosk: {key} on the title leaves the game running, no dialog",
              str(screen.windows()))
    # The window manager's close, as its close button and Alt+F4 ask.
    log.mark()
    subprocess.run(["wmctrl", "-i", "-c", screen.window], env=screen.env, check=True)
    log.wait_for("kiosk: the window stays open", 10)
    check(screen.running(), "kiosk: the window's close leaves the game running")
    # The button sound: a cloth taken from the pile in the washing.
    log.mark()
    log.wait_for("4.1", 30, poke=lambda: screen.tap(PLAY))
    screen.tap(WASH_PICTURE)
    time.sleep(3)  # its cross-fade of 1.5 s
    log.mark()
    for _ in range(3):
        screen.tap(FIRST_CLOTH)
        time.sleep(0.5)
    time.sleep(1)
    said = log.lines()[log.seen:]
    check(any(line.startswith("image_thumb_cloth[1]") for line in said), "kiosk: a cloth is taken in the washing",
          str(said[-5:]))
    said = log.lines()
    check(not any("cannot decode" in line for line in said), "kiosk: every sound decodes, the button's too",
          str([line for line in said if "cannot decode" in line]))
    # The parent's combination.
    screen.xdotool("key", "--window", screen.window, "ctrl+alt+q")
    try:
        code = screen.game.wait(10)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "kiosk: Ctrl+Alt+Q ends the game", str(code))
    check(any("Ctrl+Alt+Q ends the game" in line for line in log.lines()), "kiosk: the log says the parent ended it")


def german_dialog(screen, program, work):
    screen.start("german", program, "--verbose", lang="de_DE.UTF-8")
    screen.log.mark()
    screen.xdotool("key", "--window", screen.window, "Escape")
    line = screen.log.wait_for("the exit dialog asks", 10)
    check("Möchtest du das Spiel beenden?" in line, "LANG=de_DE.UTF-8: the exit dialog asks in German", line)
    for _ in range(50):
        if len(screen.windows()) > 1:
            break
        time.sleep(0.1)
    time.sleep(0.5)
    check(len(screen.windows()) == 2, "the exit dialog is a window of its own", str(screen.windows()))
    dump = os.path.join(work, "screen.xwd")
    subprocess.run(["xwd", "-silent", "-root", "-out", dump], env=screen.env, check=True)
    width, height, rgba = read_xwd(dump)
    pictures.write(os.path.join(work, "exit-dialog-de.png"), width, height, rgba)
    print("screenshot of the German exit dialog:", os.path.join(work, "exit-dialog-de.png"))
    screen.stop()
    # --verbose on a terminal: what the game does, without the lines of every frame, which the
    # log keeps.
    with open(screen.stderr, errors="replace") as f:
        said = f.read().splitlines()
    every_frame = ("Get Scale Height", "continues call=", "host: getScaleLevel")
    check(any("host: extiDialog" in line for line in said) and not any(line.startswith(every_frame) for line in said),
          "--verbose: the host calls on stderr, none of the lines of every frame", str(said[:8]))
    check(sum(line.startswith(every_frame) for line in screen.log.lines()) > 100, "--log keeps the lines of every frame")


def no_sound(screen, program, work):
    """--nosound opens no sound device: on this machine without a sound card nothing says that
    none was found, while the game plays on."""
    said = {}
    for name, extra in (("sound", []), ("nosound", ["--nosound"])):
        env = dict(screen.env)
        env.pop("SDL_AUDIODRIVER")  # the program looks for a sound device as on a desktop
        err = os.path.join(work, name + ".stderr")
        with open(err, "w") as f:
            game = subprocess.Popen([program, "--data-dir", os.path.join(work, name), *extra], env=env,
                                    stdout=subprocess.DEVNULL, stderr=f)
            time.sleep(4)
            running = game.poll() is None
            game.terminate()
            game.wait(10)
        with open(err, errors="replace") as f:
            said[name] = f.read()
        check(running, f"{name}: the game runs")
    check("no sound device" in said["sound"], "without --nosound the missing sound card is said", said["sound"][-300:])
    check("no sound device" not in said["nosound"] and "ALSA" not in said["nosound"],
          "--nosound looks for no sound device", said["nosound"][-300:])


def main():
    program, work = sys.argv[1:]
    for tool in ("Xvfb", "xdotool", "xwd", "xprop", "openbox", "wmctrl"):
        if not shutil.which(tool):
            print(f"FAILED {tool} is not installed (scripts/setup.sh --test installs it)")
            return 1
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    screen = Screen(work)
    try:
        kiosk(screen, program)
        german_dialog(screen, program, work)
        no_sound(screen, program, work)
    finally:
        screen.close()
    return finish()


if __name__ == "__main__":
    sys.exit(main())
