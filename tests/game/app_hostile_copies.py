#!/usr/bin/env python3
"""The real program with its log and stderr into pipes that are slow or gone, and started twice
at once on one data folder: the photo and the rating unlock are saved each time, and exactly one
copy plays.

    app_hostile_copies.py PROGRAM WORK_DIR
"""
import os
import signal
import subprocess
import threading
import time

from hostile import *  # noqa: F401,F403 - the program, the work folder, the checks and the play

# ---- Pipes nobody reads, or that are gone ----
# stderr (where a headless run without --log writes every line) into a pipe whose reader has
# gone, one that never reads until the run ends, a named pipe read slowly, and `head`, which
# goes once it has its line: each run ends with the photo and the unlock saved.
def closed_reader():
    read_end, write_end = os.pipe()
    os.close(read_end)
    return write_end, None


def stalled_reader():
    read_end, write_end = os.pipe()
    return write_end, lambda: os.close(read_end)


def slow_fifo():
    path = os.path.join(work, "stderr.fifo")
    if os.path.exists(path):
        os.remove(path)
    os.mkfifo(path)
    read_end = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    write_end = os.open(path, os.O_WRONLY)
    stop = threading.Event()

    def read_slowly():
        while not stop.is_set():
            try:
                os.read(read_end, 64)
            except BlockingIOError:
                pass
            time.sleep(0.1)
    reader = threading.Thread(target=read_slowly)
    reader.start()

    def done():
        stop.set()
        reader.join()
        os.close(read_end)
    return write_end, done


def head_reader():
    read_end, write_end = os.pipe()
    head = subprocess.Popen(["head", "-n", "1"], stdin=read_end, stdout=subprocess.DEVNULL)
    os.close(read_end)
    return write_end, head.wait


for what, make in (("a reader that has gone", closed_reader), ("a reader that never reads", stalled_reader),
                   ("a named pipe read at 640 bytes a second", slow_fifo), ("head -n 1", head_reader)):
    data = fresh("piped")
    write_end, done = make()
    code, _, _ = play(data, log=False, stderr=write_end, timeout=60)
    os.close(write_end)
    if done:
        done()
    check(code == 0 and unlocked(data) and photographed(data), f"stderr into {what}: the photo and the unlock are saved",
          f"exit {code}")

# ---- Two copies at once ----
# Two copies started together on one data folder, as a double click does: exactly one plays,
# the other is refused at once (exit 2 headless), and no photo or key is lost.
trials, bad = 50, []
for trial in range(trials):
    data = fresh("two")
    copies = [subprocess.Popen([program, "--headless", "--script", unlock, "--seconds", "46", "--data-dir", data,
                                "--log", os.path.join(work, f"copy{n}.log")], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True) for n in range(2)]
    results = []
    for copy in copies:
        try:
            _, err = copy.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            copy.kill()
            _, err = copy.communicate()
        results.append((copy.returncode, err))
    codes = sorted(code for code, _ in results)
    refused = [err for code, err in results if code == 2]
    with open(os.path.join(data, "settings.txt")) as f:
        keys = f.read().splitlines()
    if codes != [0, 2] or "in use by another copy" not in "".join(refused) or not photographed(data) or \
            keys != ["frandelwickery-settings 1", "chack_lock_level 2", "level_open 1", "temp 1", "end"]:
        bad.append(f"trial {trial}: exits {codes}, keys {keys}, photo {photographed(data)}")
check(not bad, f"two copies at once, {trials} times: one plays, one is refused, nothing lost", "; ".join(bad[:3]))


# A second window on a folder in use: the first copy's window comes to the front, the second
# says so and ends well. (Off screen: the windows are SDL's offscreen ones.)
data = fresh("windows")
first_log = os.path.join(work, "first-window.log")
window_env = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
window_env["ASAN_OPTIONS"] = "detect_leaks=0"
first = subprocess.Popen([program, "--window", "640x480", "--data-dir", data, "--log", first_log], env=window_env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
deadline = time.monotonic() + 60
while time.monotonic() < deadline and not (os.path.exists(first_log) and "zarvel" in open(first_log).read()):
    time.sleep(0.05)
try:
    second = subprocess.run([program, "--window", "640x480", "--data-dir", data], env=window_env,
                            capture_output=True, text=True, timeout=60)
    code, said = second.returncode, second.stderr
except subprocess.TimeoutExpired:
    code, said = None, "(still running)"
time.sleep(0.5)
first.send_signal(signal.SIGTERM)
try:
    first.wait(timeout=30)
except subprocess.TimeoutExpired:
    first.kill()
    first.wait()
raised = "the game was started again; its window is brought to the front" in open(first_log).read()
check(code == 0 and "already running" in said and raised,
      "a second window: the first comes to the front, the second ends with exit 0", f"exit {code}: {said[-200:]}")


finish("app_hostile_copies")
