#!/usr/bin/env python3
"""The whole game in the browser version: the whole-game script played in headless Chromium
on simulated time, with the desktop's whole-game checks on the console's log lines, the host
calls, settings.txt and the photo; the second launch is a reload of the page that must find the
rating unlock kept in the browser's storage; and the page's screenshots of the main screens
loosely compared with the desktop program's. The page offers the photo as a download, and
still does after the reload.

    run_web.py SITE DESKTOP_PROGRAM WORK_DIR [ENGINE]

ENGINE is chromium (the default), firefox or webkit (engines.mjs drives those two, and then
plays from the title into the level selection screen with the mouse, which must find the
unlock kept).
"""
import json
import os
import shutil
import subprocess
import sys
import urllib.parse

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import pictures  # noqa: E402
import run_e2e  # noqa: E402


def page_query(script, extra=(), screenshots=True):
    """The page's address options for a run of `script` with the desktop options `extra`."""
    params = [("headless", ""), ("verbose", ""), ("script", "/scripts/" + os.path.basename(script))]
    for seconds, name in run_e2e.screenshots_of(script) if screenshots else ():
        params.append(("screenshot", f"{seconds}:{name}.png"))
    words = list(extra)
    while words:
        key = words.pop(0)[2:]
        value = words.pop(0) if words and not words[0].startswith("--") else ""
        params.append((key, value))
    return urllib.parse.urlencode(params, safe="/:,")


class PageRuns:
    """A stand-in for run_e2e.run that plays the scripts in the page instead: all of a
    scenario's scripts, asked for in advance, in one browser tab (each later one a reload),
    when the first is asked for."""

    def __init__(self, site, scripts, engine="chromium"):
        self.site, self.scripts, self.engine, self.done = site, scripts, engine, None

    def __call__(self, _program, script, work, data, extra=(), screenshots=True):
        out = os.path.join(work, "page")
        if self.done is None:
            runs = [f"{os.path.basename(s).split('.')[0]}={page_query(s, extra, screenshots)}" for s in self.scripts]
            driver = ([os.path.join(HERE, "play_scripts.mjs")] if self.engine == "chromium"
                      else [os.path.join(HERE, "engines.mjs"), self.engine])
            done = subprocess.run(["node", *driver, self.site, run_e2e.SCRIPTS, out, *runs], capture_output=True,
                                  text=True, timeout=1500)
            sys.stdout.write(done.stdout + done.stderr)
            self.done = True
        name = os.path.basename(script).split(".")[0]
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(os.path.join(out, f"data-{name}"), data)
        with open(os.path.join(out, f"{name}.console")) as f:
            console = f.read()
        if console:
            print(f"browser messages of {name} (first lines):\n" + "\n".join(console.splitlines()[:15]))
        with open(os.path.join(out, f"{name}.code")) as f:
            code = f.read().strip()
        with open(os.path.join(out, f"{name}.log")) as f:
            lines = f.read().splitlines()
        return (int(code) if code.isdigit() else -1), lines, os.path.join(out, "shots", name)


def compare_with_desktop(c, web_shots, desktop_shots, names):
    """The page draws the main screens as the desktop does, loosely: WebGL and the desktop's
    OpenGL sample scaled pictures and round edges apart."""
    for name in names:
        web, desktop = (os.path.join(d, name + ".png") for d in (web_shots, desktop_shots))
        if not (os.path.exists(web) and os.path.exists(desktop)):
            c.check(False, f"{name}: screenshots of the page and of the desktop", "missing")
            continue
        alike, detail = pictures.loosely_alike(pictures.read(web), pictures.read(desktop))
        c.check(alike, f"{name}: the page draws what the desktop draws", detail)


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 2
    site, desktop, work = (os.path.abspath(a) for a in sys.argv[1:4])
    engine = sys.argv[4] if len(sys.argv) == 5 else "chromium"
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    scripts = [os.path.join(run_e2e.SCRIPTS, n) for n in ("full_play.script", "second_launch.script")]
    code = run_e2e.whole_game(None, os.path.join(work, "web"), run=PageRuns(site, scripts, engine))

    c = run_e2e.Checks(f"the page in {engine} against the desktop")
    page = os.path.join(work, "web", "page")
    if engine != "chromium":
        mouse_file = os.path.join(page, "mouse.json")
        mouse = json.load(open(mouse_file)) if os.path.exists(mouse_file) else {}
        c.check(mouse.get("title") and mouse.get("levels"), "the mouse clicks from the title into the level selection screen",
                str(mouse))
        c.check(mouse.get("unlocked"), "after the reloads the level selection screen finds the unlock kept", str(mouse))
    for name, what in (("full_play", "after the photo"), ("second_launch", "after a reload, the photo kept")):
        offered, kept = os.path.join(page, f"{name}.download.png"), os.path.join(page, f"data-{name}", "Image_Save.png")
        same = os.path.exists(offered) and os.path.exists(kept) and open(offered, "rb").read() == open(kept, "rb").read()
        c.check(same, f"{what}: the page offers the last photo as a download")
    desktop_work = os.path.join(work, "desktop")
    done, _, desktop_shots = run_e2e.run(desktop, scripts[0], desktop_work, os.path.join(desktop_work, "data"))
    c.check(done == 0, "the desktop's full play ran to its end", f"exit code {done}")
    main_screens = ["loading", "title", "levels", "washing-sorting", "photo-popup", "rate-us", "drying-night",
                    "drying-done", "ironing", "ironing-done", "more-games"]
    compare_with_desktop(c, os.path.join(work, "web", "page", "shots", "full_play"), desktop_shots, main_screens)
    return max(code, c.finish())


if __name__ == "__main__":
    sys.exit(main())
