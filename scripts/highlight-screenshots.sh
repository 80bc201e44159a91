#!/usr/bin/env bash
# Makes the README's pictures of the highlight that keys, a gamepad and a switch play with: the
# whole-game script played headless with a few keys slipped in (each activity given a moment of
# its own first), its moments kept at half size in docs/screenshots/highlight/.
#
#     scripts/highlight-screenshots.sh [build-dir]        (default: build-figures)
set -euo pipefail
source "$(dirname "$0")/screenshot-program.sh" "$@"
python3 - "$build/run/frandelwickery" "$here" <<'PY'
import os, subprocess, sys, tempfile
sys.dont_write_bytecode = True
program, here = sys.argv[1:]
sys.path.insert(0, os.path.join(here, "tests", "e2e"))
import pictures

with open(os.path.join(here, "tests", "e2e", "scripts", "full_play.script")) as f:
    events = [line.split(None, 1) for line in f.read().splitlines() if line.strip() and not line.startswith("#")]
# Each activity's first moment is pushed on, to give the keys room before the drags.
pauses = [(16.29, 2.0), (47.84, 1.0), (92.29, 1.0)]
timed = [(float(t) + sum(d for at, d in pauses if float(t) > at), what) for t, what in events]
# The ring shown on the title's play button, on the washing picture, on the pile, a cloth taken up onto its basket, moved to the other basket and
# let go there (it goes back to the pile); on the popup's buttons; on the drying basket; on the
# ironing shelf.
keys = [(11.5, "next"), (14.0, "next"), (16.4, "next"), (16.7, "choose"), (17.2, "next"), (17.6, "choose"), (40.15, "next"),
        (50.0, "next"), (95.5, "next")]
timed = sorted(timed + keys, key=lambda e: e[0])
moments = {"0-title": 11.8, "0-levels": 14.3, "1-washing-pile": 16.5, "2-washing-carried": 16.9, "3-washing-other-basket": 17.4,
           "4-photo-popup": 40.3, "5-drying": 50.4, "6-ironing": 95.9}
out = os.path.join(here, "docs", "screenshots", "highlight")
os.makedirs(out, exist_ok=True)
with tempfile.TemporaryDirectory() as work:
    script = os.path.join(work, "highlight.script")
    with open(script, "w") as f:
        f.write("".join("%.2f %s\n" % e for e in timed))
    shots = []
    for name, at in moments.items():
        shots += ["--screenshot", "%g:%s" % (at, os.path.join(work, name + ".png"))]
    subprocess.run([program, "--headless", "--seconds", "97", "--data-dir", os.path.join(work, "data"),
                    "--script", script, "--log", os.path.join(work, "log.txt")] + shots, check=True)
    for name in moments:
        w, h, rgba = pictures.downscale(pictures.read(os.path.join(work, name + ".png")), 2)
        pictures.write(os.path.join(out, name + ".png"), w, h, rgba)
        print("kept", name)
PY
