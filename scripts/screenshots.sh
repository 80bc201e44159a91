#!/usr/bin/env bash
# Makes the README's screenshots: plays the whole game headless with the full-play script and
# keeps its key moments, at half size, in docs/screenshots/.
#
#     scripts/screenshots.sh [build-dir]        (default: build-figures)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-figures}"

if [ ! -x "$build/run/frandelwickery" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j "$(nproc)" --target frandelwickery >/dev/null
fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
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
with tempfile.TemporaryDirectory() as work:
    shots = {}
    with open(script) as f:
        for line in f:
            w = line.split()
            if len(w) == 4 and w[:2] == ["#", "screenshot"] and w[3] in kept:
                shots[w[3]] = w[2]
    args = [program, "--headless", "--script", script, "--data-dir", os.path.join(work, "data"), "--log", os.devnull]
    for name, seconds in shots.items():
        args += ["--screenshot", f"{seconds}:{os.path.join(work, name + '.png')}"]
    subprocess.run(args, check=True)
    for number, name in enumerate(kept, 1):
        w, h, rgba = pictures.downscale(pictures.read(os.path.join(work, name + ".png")), 2)
        target = os.path.join(out, f"{number:02d}-{name}.png")
        pictures.write(target, w, h, rgba)
        print(target)
PY
