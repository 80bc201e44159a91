#!/usr/bin/env bash
# Measures the game's figures and prints them as Markdown: time from start to the first
# frame, the cost of the heaviest frames against plain SDL drawing the same, the speed of a
# logic-only play-through, the peak memory of a whole play-through and of a long session.
#
#     scripts/figures.sh [build-dir]        (default: build-figures, a Release build)
#
# The frame costs are measured on two cores (taskset -c 0,1, or FIGURES_TWO_CORES=8,9) and on
# all of them. Needs the packages of scripts/setup.sh --test; takes a few minutes.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-figures}"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFW_SANITIZE= >/dev/null
cmake --build "$build" -j "$(nproc)" --target frandelwickery game_frame_bench storm bare_sdl_start >/dev/null

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
two="${FIGURES_TWO_CORES:-0,1}" # the two cores of the two-core figures
run="$build/run"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "## Figures"
echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)),"
echo "headless through SDL's offscreen video driver (OpenGL through EGL where it works)."
echo

python3 - "$run/frandelwickery" "$here/tests/e2e/scripts" "$work" "$run/bare_sdl_start" <<'PY'
import json, os, signal, statistics, subprocess, sys, time

program, scripts, work, bare_program = sys.argv[1:]
script = os.path.join(scripts, "full_play.script")

def timed(args, repeat, command=None):
    """Wall times in ms of `repeat` runs, and the largest peak resident memory (MB) of one run."""
    times, peak = [], 0
    for i in range(repeat):
        data = os.path.join(work, f"data{i}")
        start = time.perf_counter()
        child = subprocess.Popen(command or [program, "--headless", "--data-dir", data, *args],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        times.append((time.perf_counter() - start) * 1000)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit(f"{program} {' '.join(args)} ended with {child.returncode}")
        peak = max(peak, usage.ru_maxrss / 1024)  # KB on Linux
    return times, peak

def first_frame(command, shot):
    """ms from the start of `command` to its first frame's PNG written (the file's time, which the
    kernel keeps to a clock tick), and to its exit."""
    start = time.time()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    whole = (time.time() - start) * 1000
    return (os.stat(shot).st_mtime - start) * 1000, whole

def spread(values, unit="ms"):
    return f"median {statistics.median(values):.0f} {unit} ({min(values):.0f} to {max(values):.0f})"

# The game and plain SDL one after the other, 11 times each: the machine's speed moves, and
# both meet it alike.
picture = os.path.join(os.path.dirname(program), "Cloth_Dry_bg_1.png")
first, first_whole, floor, floor_whole = [], [], [], []
for i in range(11):
    shot = os.path.join(work, f"first{i}.png")
    f, w = first_frame([program, "--headless", "--data-dir", os.path.join(work, f"data{i}"), "--seconds", "0.0167",
                        "--screenshot", f"0.0167:{shot}", "--log", os.devnull], shot)
    first.append(f), first_whole.append(w)
    shot = os.path.join(work, f"floor{i}.png")
    f, w = first_frame([bare_program, picture, "--screenshot", shot], shot)
    floor.append(f), floor_whole.append(w)
bare, _ = timed(["--seconds", "0.0167", "--log", os.devnull], 11)
_, floor_peak = timed([], 3, [bare_program, picture])

def exit_ms(command, wait):
    """ms from the window's closing (SIGTERM, which SDL turns into its quit event) to the
    process gone, after `wait` seconds of running."""
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(wait)
    start = time.perf_counter()
    child.send_signal(signal.SIGTERM)
    child.wait()
    return (time.perf_counter() - start) * 1000

exits, floor_exits = [], []
for i in range(7):
    # The game in a window past the loading screen to the title screen, its music playing and
    # its sounds decoded; plain SDL drawing its picture every frame.
    exits.append(exit_ms([program, "--data-dir", os.path.join(work, f"window{i}")], 12.5))
    floor_exits.append(exit_ms([bare_program, picture, "--until-quit"], 2.0))

targets = []
def target(moment, goal, ratio, limit, detail):
    targets.append((moment, goal, f"{ratio:.2f} x ({detail})", ratio <= limit))

target("start to the first frame", "at most 1.3 x plain SDL's", statistics.median(first) / statistics.median(floor), 1.3,
       f"{statistics.median(first):.0f} against {statistics.median(floor):.0f} ms, medians of 11 interleaved runs")
target("exit, the window closed to the process gone", "at most 1.3 x plain SDL's",
       statistics.median(exits) / statistics.median(floor_exits), 1.3,
       f"{statistics.median(exits):.0f} against {statistics.median(floor_exits):.0f} ms, medians of 7 interleaved runs")

print("### Start to the first frame")
print()
print("`frandelwickery --headless --seconds 0.0167 --screenshot 0.0167:first.png` beside `bare_sdl_start PICTURE --screenshot")
print("floor.png` (plain SDL: the same offscreen OpenGL renderer made, the loading screen's background decoded and drawn,")
print("the frame read back and written as a PNG), 11 runs each, one after the other: from the process's start to its")
print("first frame's PNG written.")
print()
print(f"- the game: {spread(first)}; plain SDL: {spread(floor)}")
print(f"- the whole process, its exit included: the game {spread(first_whole)}; plain SDL {spread(floor_whole)}")
print(f"- the game without drawing or saving the frame (start, launch, loading screen built, exit): {spread(bare)}")
print(f"- plain SDL at most {floor_peak:.0f} MB resident")
print()
print("### Exit")
print()
print("The window closed (SIGTERM, SDL's quit event) to the process gone, through SDL's offscreen video driver, 7 runs")
print("each, one after the other: the game 12.5 s after its start, on the title screen, its music playing; plain SDL")
print("(`bare_sdl_start PICTURE --until-quit`) after 2 s of frames.")
print()
print(f"- the game: {spread(exits)}; plain SDL: {spread(floor_exits)}")
print()

last = 0.0
with open(script) as f:
    for line in f:
        words = line.split()
        if words and not words[0].startswith("#"):
            last = max(last, float(words[0]))
simulated = last + 2.0  # the program runs 2 s past the last event
play, peak_logic = timed(["--script", script, "--log", os.devnull], 5)
play_log, _ = timed(["--script", script, "--log", os.path.join(work, "play.log")], 5)
shots = []
with open(script) as f:
    for line in f:
        w = line.split()
        if len(w) == 4 and w[:2] == ["#", "screenshot"]:
            shots += ["--screenshot", f"{w[2]}:{os.path.join(work, w[3] + '.png')}"]
drawn, peak_drawn = timed(["--script", script, "--log", os.devnull, *shots], 3)
every, peak_every = timed(["--script", script, "--log", os.devnull, "--draw-every-frame"], 1)
_, peak_logic_sw = timed(["--software", "--script", script, "--log", os.devnull], 1)
every_sw, peak_every_sw = timed(["--software", "--script", script, "--log", os.devnull, "--draw-every-frame"], 1)
# A play with neither screenshot nor photo, beside the same on the null platform (no SDL).
quiet = os.path.join(scripts, "pause_and_cancel.script")
_, peak_quiet = timed(["--script", quiet, "--log", os.devnull], 3)
_, peak_quiet_null = timed(["--null-platform", "--script", quiet, "--log", os.devnull], 3)
_, peak_logic_null = timed(["--null-platform", "--script", script, "--log", os.devnull], 3)
target("peak memory of a logic-only play-through", "at most 1.2 x the same play on the null platform",
       peak_quiet / peak_quiet_null, 1.2,
       f"{peak_quiet:.0f} against {peak_quiet_null:.0f} MB, pause_and_cancel.script: no screenshot, no photo")
targets.append(("peak memory of a drawn play-through", "no higher than 140 MB",
                f"{peak_every:.0f} MB (full_play.script, every frame drawn)", peak_every <= 140))
with open(os.path.join(work, "targets.json"), "w") as out:
    json.dump(targets, out)
m = statistics.median(play)
print("### Logic-only play-through")
print()
print(f"`frandelwickery --headless --script tests/e2e/scripts/full_play.script --log /dev/null`: the whole game played,")
print(f"{simulated:.0f} s of play; headless runs draw only the frames asked for, so this is the game's logic alone.")
print()
print(f"- median of 5 runs {m:.0f} ms: {simulated / (m / 1000):.0f} x real time (target: at least 200 x)")
print(f"- with every debug line written to a log file (`--log play.log`, flushed a line at a time): median {statistics.median(play_log):.0f} ms, "
      f"{simulated / (statistics.median(play_log) / 1000):.0f} x real time")
print()
print("### Peak memory over a whole play-through")
print()
print(f"- a play with neither screenshot nor photo (`pause_and_cancel.script`), logic only: {peak_quiet:.0f} MB resident at most;")
print(f"  the same on the null platform (`--null-platform`, no SDL at all): {peak_quiet_null:.0f} MB")
print(f"- the full play, logic only: {peak_logic:.0f} MB resident at most (its photo is drawn, so the OpenGL driver is")
print(f"  loaded for it); on the null platform: {peak_logic_null:.0f} MB")
print(f"- the full play with its {len(shots) // 2} screenshots drawn through OpenGL and saved: {peak_drawn:.0f} MB resident at most")
print(f"- the full play with every frame drawn through OpenGL, as in a window (`--draw-every-frame`, {every[0] / 1000:.0f} s): "
      f"{peak_every:.0f} MB resident at most (target: under 150 MB)")
print(f"- the same drawn by SDL's software renderer (`--software --draw-every-frame`, {every_sw[0] / 1000:.0f} s): "
      f"{peak_every_sw:.0f} MB resident at most; logic only with `--software` (no OpenGL driver loaded): {peak_logic_sw:.0f} MB")
print()

# A long session holds no more than a short one: the full play, then round after round of every
# activity (a photo in each washing), for 10 minutes and for 4 hours of play.
make_scripts = os.path.join(os.path.dirname(script), "..", "make_scripts.py")
sessions = []
for minutes in (10, 240):
    long_script = os.path.join(work, f"play{minutes}.script")
    subprocess.run([sys.executable, make_scripts, "--long-play", str(minutes * 60), long_script], check=True)
    fresh = os.path.join(work, f"session{minutes}")  # a first launch: the rate-us popup comes up
    wall, peak = timed([], 1, [program, "--headless", "--data-dir", fresh, "--script", long_script,
                               "--seconds", str(minutes * 60), "--log", os.devnull])
    sessions.append((minutes, wall[0] / 1000, peak))
print("### Peak memory over a long session")
print()
print("`make_scripts.py --long-play S`: the full play, then every activity again and again (a photo in each")
print("washing) and the more-games page; played logic only, `--seconds S`:")
print()
for minutes, wall, peak in sessions:
    print(f"- {minutes} minutes of play ({wall:.0f} s): {peak:.0f} MB resident at most")
print()
PY

python3 - "$run/storm" <<'PY'
import subprocess, sys, time
events = 20000
start = time.perf_counter()
out = subprocess.run([sys.argv[1], "--events", str(events), "--seed", "7"], check=True, capture_output=True, text=True).stdout
wall = time.perf_counter() - start
simulated = float(out.split(" s of play")[0].rsplit(", ", 1)[1])
print("### Logic-only, in process")
print()
print(f"`storm --events {events} --seed 7` (the random-input storm on the null renderer, one process, its checks at the end")
print(f"included): {simulated:.0f} s of play in {wall:.2f} s, {simulated / wall:.0f} x real time.")
print()
PY

echo "### Exit after a play-through, in a window"
echo
python3 "$here/scripts/window_exit.py" "$run/frandelwickery" "$run/bare_sdl_start" "$run/Cloth_Dry_bg_1.png" \
  "$here/tests/e2e/scripts/full_play.script" --json "$work/window_exit.json"
echo
echo "### The heaviest frames, two cores"
echo
echo "\`taskset -c $two game_frame_bench\` (milliseconds; every frame the median of 5 passes):"
echo
echo '```'
taskset -c "$two" "$run/game_frame_bench" | tee "$work/frames.txt"
echo '```'
echo
echo "### Screen switches, two cores, twice more"
echo
echo '```'
for i in 1 2; do taskset -c "$two" "$run/game_frame_bench" --only visit | tee -a "$work/frames.txt"; done
echo '```'
echo
echo "### Big windows, two cores"
echo
echo "\`taskset -c $two game_frame_bench --passes 3 --size WxH\`, the three sizes one after the other; each ends with plain"
echo "SDL laying one picture of 1024 x 768 over the whole window:"
echo
echo '```'
for size in 1024x768 1920x1080 2560x1440; do
  taskset -c "$two" "$run/game_frame_bench" --passes 3 --size "$size" | tee "$work/size_$size.txt"
done
echo '```'
echo
echo "A whole play drawn every frame in a 1920 x 1080 window (\`--draw-every-frame --frame-times\`, the full play's"
echo "touches moved to the window), two cores:"
echo
python3 - "$here/tests/e2e/scripts/full_play.script" "$work/play_1920x1080.script" <<'PY'
import sys
source, target = sys.argv[1:]
out = []
for line in open(source).read().splitlines():
    w = line.split()
    if len(w) == 4 and not line.startswith("#") and w[1] in ("down", "move", "up", "tap"):
        line = f"{w[0]} {w[1]} {float(w[2]) * 1920 / 1024:g} {float(w[3]) * 1080 / 768:g}"
    out.append(line)
open(target, "w").write("\n".join(out) + "\n")
PY
taskset -c "$two" "$run/frandelwickery" --headless --window 1920x1080 --draw-every-frame --log /dev/null \
  --data-dir "$work/big" --script "$work/play_1920x1080.script" --frame-times "$work/play_1920x1080.txt"
python3 - "$work/play_1920x1080.txt" <<'PY'
import statistics, sys
times = [float(x) for x in open(sys.argv[1]) if x.strip()]
over = sum(t > 1000 / 60 for t in times)
print(f"- {len(times)} frames: median {statistics.median(times):.2f} ms, worst {max(times):.2f} ms, {over} over 16.7 ms")
open(sys.argv[1] + ".over", "w").write(f"{over} {len(times)}")
PY
echo

echo "### The heaviest frames, two cores, SDL's software renderer"
echo
echo '```'
taskset -c "$two" "$run/game_frame_bench" --software --passes 3
echo '```'
echo
echo "### The heaviest frames, all $(nproc) cores"
echo
echo '```'
"$run/game_frame_bench" --passes 3
echo '```'
echo

python3 - "$work" <<'PY'
import json, os, re, statistics, sys
work = sys.argv[1]
targets = json.load(open(os.path.join(work, "targets.json")))
# Each switch's worst frame, each frame the least of its passes (interference from the rest of
# the machine only adds): against the steady frame of the screens it shows, and against the
# frames about it, from the runs above.
shows, about = {}, {}
moment = None
for line in open(os.path.join(work, "frames.txt")):
    if not line.startswith(" "):
        moment = line.split(" opengl:")[0].split(" software:")[0]
    found = re.search(r"switch, least of the passes: worst frame \((\d+)\) ([\d.]+) ms = ([\d.]+) x (the frames about it|the steady frame)", line)
    if found:
        (about if found.group(4) == "the frames about it" else shows).setdefault(moment, []).append(float(found.group(3)))
def switch(moment, goal, names, limit):
    seen = [r for n in names for r in shows.get(n, [])]
    if not seen:
        return
    def each(ratios):
        return ", ".join(f"{n}: " + " / ".join(f"{r:.2f}" for r in ratios[n]) for n in names if n in ratios)
    detail = f"{each(shows)}; against the frames about it {each(about)}; {len(shows[names[0]])} runs"
    targets.insert(0, (moment, goal, f"{max(seen):.2f} x at worst ({detail})", max(seen) <= limit))
# Batch splits for a picture's filter, over every moment's measured frames in the runs above.
splits = frames = 0
for line in open(os.path.join(work, "frames.txt")):
    found = re.search(r"batch split to change a picture's filter: (\d+) times in the (\d+) frames", line)
    if found:
        splits, frames = splits + int(found.group(1)), frames + int(found.group(2))
if frames:
    targets.append(("batch split to change a picture's filter", "none",
                    f"{splits} times in {frames} frames (every moment of the two-core runs)", splits == 0))
w = json.load(open(os.path.join(work, "window_exit.json")))
targets.append(("exit after a play-through in a window, closed to the process gone", "at most 1.3 x plain SDL's",
                f"{w['ratio']:.2f} x ({statistics.median(w['game']):.0f} against {statistics.median(w['bare']):.0f} ms, "
                f"medians of {len(w['game'])} interleaved runs, scripts/window_exit.py)", w["ratio"] <= 1.3))
# Big windows: each moment's frames in a big window against the same frames at 1024 x 768 plus
# plain SDL laying one picture over the big window, from the runs of the three sizes side by side.
def moments_of(path):
    costs, picture, name = {}, 0.0, None
    for line in open(path):
        found = re.match(r"(\S.*?) opengl: ", line)
        if found:
            name = found.group(1).strip()
        found = re.search(r"engine frame  wall ms: mean +([\d.]+) +p95 +([\d.]+) +worst +([\d.]+)", line)
        if found and name:
            costs[name] = (float(found.group(1)), float(found.group(3)))
        found = re.search(r"one picture of 1024x768 over the \d+x\d+ window: ([\d.]+) ms", line)
        if found:
            picture = float(found.group(1))
    return costs, picture
small_path = os.path.join(work, "size_1024x768.txt")
if os.path.exists(small_path):
    small, _ = moments_of(small_path)
    for size in ("1920x1080", "2560x1440"):
        big, picture = moments_of(os.path.join(work, f"size_{size}.txt"))
        ratios = {n: (big[n][0] / (small[n][0] + picture), big[n][1] / (small[n][1] + picture)) for n in big if n in small}
        if not ratios:
            continue
        worst = max(max(r) for r in ratios.values())
        detail = "; ".join(f"{n}: mean {r[0]:.2f}, worst {r[1]:.2f}" for n, r in ratios.items())
        targets.append((f"any steady or switch frame at {size}, two cores",
                        "at most 1.2 x the same frame at 1024x768 plus one picture over the window by plain SDL",
                        f"{worst:.2f} x at worst ({detail}; the picture {picture:.2f} ms)", worst <= 1.2))
    over_path = os.path.join(work, "play_1920x1080.txt.over")
    if os.path.exists(over_path):
        over, frames = map(int, open(over_path).read().split())
        targets.append(("frames over 16.7 ms in a whole play at 1920x1080, two cores", "none",
                        f"{over} of {frames} frames", over == 0))
switch("worst frame of a return visit through a cross-fade, two cores", "at most 1.1 x the steady frame of the screens it shows",
       ["to washing, return visit"], 1.1)
switch("worst frame of a return visit through a fade, two cores", "at most 1.1 x the steady frame of the screen it shows",
       ["to level selection, return visit"], 1.1)
switch("worst frame of a screen switch, pictures never seen before, two cores", "at most 1.3 x the steady frame of the screens it shows",
       ["to washing, first visit"], 1.3)
print("### The targets")
print()
print("Each a ratio measured in this run. A switch is measured from half a second before the input that makes it to")
print("half a second after its transition, each frame the least of its passes. Its worst frame is the one that costs")
print("most, from the input to five frames past the transition, against the steady frame of what it shows: the old")
print("screen's (the frames before the input) while a fade shows the old screen, the new one's (the frames after")
print("those five) once it shows the new, and the heavier of the two while a cross-fade shows both. The frames about")
print("it are the median of the ten before and the ten after, the dearer of the two, so that a frame where the cost")
print("steps up or down is held against its own side.")
print()
print("| moment | target | measured | |")
print("|---|---|---|---|")
for moment, goal, measured, met in targets:
    print(f"| {moment} | {goal} | {measured} | {'met' if met else 'not met'} |")
PY
