#!/usr/bin/env bash
# Makes the README's screenshots: plays the whole game headless with the full-play script and
# keeps its key moments, at half size, in docs/screenshots/; then plays it again on the two small
# phone windows, 960 x 640 (the 480 x 320 grid) and 1136 x 640 (the 568 x 320 grid), and keeps
# five of those moments in docs/screenshots/960x640/ and docs/screenshots/1136x640/.
#
#     scripts/screenshots.sh [build-dir]        (default: build-figures)
set -euo pipefail
source "$(dirname "$0")/screenshot-program.sh" "$@"
python3 - "$build/run/frandelwickery" "$here" <<'PY'
import os, subprocess, sys, tempfile
sys.dont_write_bytecode = True
program, here = sys.argv[1:]
sys.path.insert(0, os.path.join(here, "tests", "e2e"))
import pictures

script = os.path.join(here, "tests", "e2e", "scripts", "full_play.script")
kept = ["loading", "title", "levels", "washing-sorting", "photo-popup", "rate-us", "drying-night",
        "drying-done", "ironing", "ironing-done", "more-games"]
out = os.path.join(here, "docs", "screenshots")
os.makedirs(out, exist_ok=True)
# On the small phones: the title, the washing, the drying night, the ironing and the photo popup.
kept_small = ["title", "washing-sorting", "photo-popup", "drying-night", "ironing"]
small_windows = [(960, 640), (1136, 640)]
with open(script) as f:
    lines = f.read().splitlines()


def on_window(width, height):
    """The script for a window of width x height: its touches, written in the pixels of a
    1024 x 768 window, moved to the same places of the smaller window (both phone windows show
    their whole grid without bars)."""
    moved = []
    for line in lines:
        w = line.split()
        if len(w) == 4 and not line.startswith("#") and w[1] in ("down", "move", "up", "tap"):
            line = f"{w[0]} {w[1]} {float(w[2]) * width / 1024:g} {float(w[3]) * height / 768:g}"
        moved.append(line)
    return "\n".join(moved) + "\n"


def play(work, script_text, names, window=None):
    """Plays the script headless and returns the screenshots of the moments `names` by name."""
    shots = {}
    for line in script_text.splitlines():
        w = line.split()
        if len(w) == 4 and w[:2] == ["#", "screenshot"] and w[3] in names:
            shots[w[3]] = w[2]
    path = os.path.join(work, "play.script")
    with open(path, "w") as f:
        f.write(script_text)
    data = os.path.join(work, "data")
    args = [program, "--headless", "--script", path, "--data-dir", data, "--log", os.devnull]
    if window:
        args += ["--window", f"{window[0]}x{window[1]}"]
    for name, seconds in shots.items():
        args += ["--screenshot", f"{seconds}:{os.path.join(work, name + '.png')}"]
    subprocess.run(args, check=True)
    return {name: os.path.join(work, name + ".png") for name in names}


def keep(shot, target):
    w, h, rgba = pictures.downscale(pictures.read(shot), 2)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    pictures.write(target, w, h, rgba)
    print(target)


with tempfile.TemporaryDirectory() as work:
    shots = play(work, "\n".join(lines) + "\n", kept)
    for number, name in enumerate(kept, 1):
        keep(shots[name], os.path.join(out, f"{number:02d}-{name}.png"))
for width, height in small_windows:
    with tempfile.TemporaryDirectory() as work:
        shots = play(work, on_window(width, height), kept_small, (width, height))
        for number, name in enumerate(kept_small, 1):
            keep(shots[name], os.path.join(out, f"{width}x{height}", f"{number:02d}-{name}.png"))
PY
