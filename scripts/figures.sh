#!/usr/bin/env bash
# Measures the game's figures and prints them as Markdown: time from start to the first
# frame, the cost of the heaviest frames against plain SDL drawing the same, the speed of a
# logic-only play-through, the peak memory of a whole play-through and of a long session.
#
#     scripts/figures.sh [build-dir]        (default: build-figures, a Release build)
#
# The frame costs are measured on two cores (taskset -c 0,1) and on all of them. Needs the
# packages of scripts/setup.sh --test; takes a few minutes.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-figures}"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFW_SANITIZE= >/dev/null
cmake --build "$build" -j "$(nproc)" --target frandelwickery game_frame_bench storm bare_sdl_start >/dev/null

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
run="$build/run"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

echo "## Figures"
echo
echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores ($(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | xargs)),"
echo "headless through SDL's offscreen video driver (OpenGL through EGL where it works)."
echo

python3 - "$run/frandelwickery" "$here/tests/e2e/scripts/full_play.script" "$work" "$run/bare_sdl_start" <<'PY'
import os, statistics, subprocess, sys, time

program, script, work, bare_program = sys.argv[1:]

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

def first_frames(repeat):
    """Per run, ms from its start to its first frame's PNG written (the file's time, which the
    kernel keeps to a clock tick), and to its exit."""
    frame, whole = [], []
    for i in range(repeat):
        shot = os.path.join(work, f"first{i}.png")
        start = time.time()
        subprocess.run([program, "--headless", "--data-dir", os.path.join(work, f"data{i}"), "--seconds", "0.0167",
                        "--screenshot", f"0.0167:{shot}", "--log", os.devnull],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        whole.append((time.time() - start) * 1000)
        frame.append((os.stat(shot).st_mtime - start) * 1000)
    return frame, whole

first, first_whole = first_frames(21)
bare, _ = timed(["--seconds", "0.0167", "--log", os.devnull], 21)
picture = os.path.join(os.path.dirname(program), "Cloth_Dry_bg_1.png")
floor, floor_peak = timed([], 21, [bare_program, picture])
print("### Start to the first frame")
print()
print("`frandelwickery --headless --seconds 0.0167 --screenshot 0.0167:first.png`, 21 runs: from the process's")
print("start to the first frame drawn, read back and written as a PNG (an upper bound of the time to the first")
print("frame).")
print()
print(f"- median {statistics.median(first):.0f} ms, slowest {max(first):.0f} ms (target: under 300 ms)")
print(f"- the whole process, its exit included: median {statistics.median(first_whole):.0f} ms (at exit it waits for the")
print(f"  sound that is decoded ahead from the first frame on)")
print(f"- the same without drawing or saving the frame (start, launch, loading screen built, exit): median {statistics.median(bare):.0f} ms")
print(f"- the floor, plain SDL showing the loading screen's background the same way (`bare_sdl_start`: SDL started,")
print(f"  an offscreen OpenGL renderer, the picture decoded, drawn and one pixel read back, exit): median {statistics.median(floor):.0f} ms,")
print(f"  {floor_peak:.0f} MB resident at most")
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
print(f"- the full play, logic only: {peak_logic:.0f} MB resident at most")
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

echo "### The heaviest frames, two cores"
echo
echo '`taskset -c 0,1 game_frame_bench` (milliseconds; every frame the median of 5 passes):'
echo
echo '```'
taskset -c 0,1 "$run/game_frame_bench"
echo '```'
echo
echo "### The heaviest frames, two cores, SDL's software renderer"
echo
echo '```'
taskset -c 0,1 "$run/game_frame_bench" --software --passes 3
echo '```'
echo
echo "### The heaviest frames, all $(nproc) cores"
echo
echo '```'
"$run/game_frame_bench" --passes 3
echo '```'
