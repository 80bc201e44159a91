#!/usr/bin/env bash
# Measures the browser version's figures beside the desktop's, in one run, and prints them as
# Markdown: the page's download size (gzipped), its time to the first frame in headless
# Chromium against a minimal SDL page built the same way, and the heaviest frames of washing
# and drying in the page against the desktop program's (both headless, every frame drawn), and
# each screen's median frame in the page against the page's floor: a plain SDL page
# (web/bench/replay.html) drawing the same frames' draw calls, recorded as the desktop plays the
# script by bench/game/page_draw_record, in the same browser.
#
#     scripts/web-figures.sh [web-build-dir] [desktop-build-dir]
#
# FIGURES_ROUNDS=N loads each page N times for the times to the first frame (7 by default).
#
# Needs what scripts/test.sh installs; takes a few minutes.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
web="${1:-$here/build-web}"
desktop="${2:-$here/build-figures}"
bash "$here/scripts/web.sh" build "$web" >/dev/null
cmake -S "$here" -B "$desktop" -DCMAKE_BUILD_TYPE=Release -DFW_SANITIZE= >/dev/null
cmake --build "$desktop" -j "$(nproc)" --target frandelwickery page_draw_record >/dev/null
(cd "$here/tests/web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

script="$here/tests/e2e/scripts/full_play.script"
# Each screen's stretch of the script, in seconds, from its marks: the screens' draw calls are
# recorded there, as the desktop program plays the script, and the page's frames taken there.
python3 - "$script" > "$work/stretches.txt" <<'PY'
import sys
marks = {}
with open(sys.argv[1]) as f:
    for line in f:
        w = line.split()
        if len(w) == 4 and w[:2] == ["#", "mark"]:
            marks[w[3]] = float(w[2])
# The title shows for the second before its play button is tapped; the level selection screen
# from the end of that fade to the tap on the washing picture (1.85 s before washing starts).
for name, start, end in (("title", marks["title"] - 1, marks["title"]), ("levels", marks["title"] + 1.2, marks["washing"] - 1.9),
                         ("washing", marks["washing"], marks["washed"]), ("drying", marks["drying"], marks["dried"]),
                         ("ironing", marks["ironing"], marks["ironed"])):
    print(f"{name}:{start:.2f}:{end:.2f}")
PY
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true \
  "$desktop/run/page_draw_record" "$work/draws.bin" "$script" $(cat "$work/stretches.txt") >/dev/null
node "$here/tests/web/figures.mjs" "$web/site" "$here/tests/e2e/scripts" "$work" "${FIGURES_ROUNDS:-7}" "$work/draws.bin"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true \
  "$desktop/run/frandelwickery" --headless --script "$script" --draw-every-frame --log /dev/null \
  --data-dir "$work/data" --frame-times "$work/desktop-frames.txt"

python3 - "$web/site" "$work" "$script" <<'PY'
import gzip, json, os, statistics, sys

site, work, script = sys.argv[1:]
with open(os.path.join(work, "figures.json")) as f:
    figures = json.load(f)
with open(os.path.join(work, "desktop-frames.txt")) as f:
    desktop = [float(l) for l in f if l.strip()]
marks = {}
with open(script) as f:
    for line in f:
        w = line.split()
        if len(w) == 4 and w[:2] == ["#", "mark"]:
            marks[w[3]] = float(w[2])

print("### The browser version")
print()
print(f"Measured {__import__('time').strftime('%Y-%m-%d', __import__('time').gmtime())} in one run on {os.cpu_count()} cores"
      f" ({open('/proc/cpuinfo').read().split('model name')[1].split(':')[1].splitlines()[0].strip()}):"
      " Debian's chromium headless, WebGL on SwiftShader; the desktop program headless through Mesa's llvmpipe.")
print()
print("| file | bytes | gzipped |")
print("|---|---|---|")
total = total_gz = 0
for name in ("index.html", "page.js", "page.css", "frandelwickery.js", "frandelwickery.wasm", "frandelwickery.data",
             "frandelwickery-rest.data", "frandelwickery-rest.data.json"):
    with open(os.path.join(site, name), "rb") as f:
        data = f.read()
    gz = len(gzip.compress(data, 9))
    total, total_gz = total + len(data), total_gz + gz
    print(f"| `{name}` | {len(data):,} | {gz:,} |")
print(f"| all | {total:,} | {total_gz:,} |")
print()
game, minimal = figures["firstFrame"]["game"], figures["firstFrame"]["minimal"]
print(f"Time to the first frame, from the navigation's start, {len(game)} loads each in a new browser:"
      f" the game median {statistics.median(game):.0f} ms (slowest {max(game):.0f} ms),"
      f" the minimal SDL page median {statistics.median(minimal):.0f} ms (slowest {max(minimal):.0f} ms).")
slow_game, slow_minimal = figures["slowLink"]["game"], figures["slowLink"]["minimal"]
print(f"On a link of 10 Mbit/s with 40 ms of latency, the server compressing: the game median"
      f" {statistics.median(slow_game):.0f} ms, the minimal SDL page median {statistics.median(slow_minimal):.0f} ms"
      f" ({statistics.median(slow_game) / statistics.median(slow_minimal):.1f} ×).")
print()
page = figures["frames"]
def stats(times, start, end):
    part = sorted(times[int(start * 60):int(end * 60)])
    return statistics.mean(part), part[int(len(part) * 0.95)], part[-1]
print("Frames of the whole-game script, every frame drawn and finished (ms): mean, 95th percentile, worst")
print()
print("| part | page | desktop | page / desktop (mean) |")
print("|---|---|---|---|")
for name, start, end in (("washing", marks["washing"], marks["washed"]), ("the wash running", marks["wash-start"], marks["washed"]),
                         ("drying", marks["drying"], marks["dried"]), ("the night", marks["fifth-hang"] + 6, marks["fifth-hang"] + 8)):
    p, d = stats(page, start, end), stats(desktop, start, end)
    print(f"| {name} | {p[0]:.1f} / {p[1]:.1f} / {p[2]:.1f} | {d[0]:.1f} / {d[1]:.1f} / {d[2]:.1f} | {p[0] / d[0]:.1f} × |")
print()
# The page's floor: each screen's median frame in the game's page (its stretch of the script)
# against the plain SDL replay of up to 120 frames of the same stretch, recorded as the desktop
# program plays the script, drawn before and after the script in the same browser (both runs'
# frames together; each run's median in brackets).
print("Each screen's median frame in the page against the plain SDL page replaying its draw calls (ms)")
print()
print("| screen | page | plain SDL replay (before / after) | page / replay |")
print("|---|---|---|---|")
labels = {"levels": "level selection"}
ratios = []
for line in open(os.path.join(work, "stretches.txt")):
    key, start, end = line.strip().split(":")
    name, start, end = labels.get(key, key), float(start), float(end)
    game = statistics.median(page[int(start * 60):int(end * 60)])
    runs = [r[key] for r in figures["replay"]]
    floor = statistics.median([t for r in runs for t in r])
    ratios.append(game / floor)
    print(f"| {name} | {game:.1f} | {floor:.1f} ({' / '.join(f'{statistics.median(r):.1f}' for r in runs)}) | {game / floor:.2f} × |")
print()
print(f"The page against its floor: {min(ratios):.2f}–{max(ratios):.2f} × (the goal: at most 1.1 ×).")
PY
