#!/usr/bin/env python3
"""The real headless program against what a hostile environment hands it: quit signals in the
middle of a long run, times it cannot run, scripts that cannot be read, a byte order mark, a
long bad number, and a disk that is full when a screenshot is saved.

    app_hostile_run.py PROGRAM WORK_DIR
"""
import os
import shutil
import signal
import subprocess
import sys
import time

program, work = sys.argv[1:]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
failed = []


def check(ok, what, detail=""):
    print(("ok     " if ok else "FAILED ") + what + ("" if ok or not detail else f": {detail}"))
    if not ok:
        failed.append(what)


def run(*args, timeout=120, prefix=()):
    data = os.path.join(work, "data")
    command = [*prefix, program, "--headless", "--data-dir", data, *args]
    try:
        done = subprocess.run(command, env=env, capture_output=True, text=True, errors="replace", timeout=timeout)
        return done.returncode, done.stderr
    except subprocess.TimeoutExpired:
        return None, "(still running after %d s)" % timeout


# A quit request ends a long run at once and cleanly: the log says where, the exit is 0.
for name, number in (("SIGTERM", signal.SIGTERM), ("SIGINT", signal.SIGINT)):
    log = os.path.join(work, f"quit-{name}.log")
    child = subprocess.Popen([program, "--headless", "--seconds", "1000000", "--data-dir", os.path.join(work, "data"),
                              "--log", log], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and not (os.path.exists(log) and "zarvel" in open(log).read()):
        time.sleep(0.05)
    time.sleep(0.5)
    child.send_signal(number)
    try:
        child.wait(timeout=30)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
    lines = open(log).read().splitlines() if os.path.exists(log) else []
    check(child.returncode == 0, f"{name} ends the run with exit 0", f"exit {child.returncode}")
    check(bool(lines) and lines[-1].startswith("desktop: asked to quit at "), f"{name}: the log's last line says so",
          lines[-1] if lines else "no log")

# Times the program cannot run: refused at once with exit 2 and a clear message.
script = os.path.join(work, "far.script")
with open(script, "w") as f:
    f.write("0.5 tap 10 10\n1e300 back\n")
for args, message in (
        (["--seconds", "1e300"], "--seconds: 1e+300 s is past the longest run"),
        (["--seconds", "3.07e17"], "--seconds: 3.07e+17 s is past the longest run"),
        (["--screenshot", "1e300:" + os.path.join(work, "x.png")], "--screenshot: 1e+300 s is past the longest run"),
        (["--script", script], "script:2: time 1e300 is after the longest run"),
        (["--script", work], "script: cannot read " + work + ": Is a directory"),
        (["--script", "/dev/zero"], "script: /dev/zero is longer than 16 MB")):
    code, err = run(*args, timeout=60)
    check(code == 2 and message in err, f"{' '.join(args)}: exit 2 and '{message}'", f"exit {code}: {err[:300]}")

# A bad number as long as a command line takes (100 KB) is not echoed whole.
code, err = run("--seconds", "1" * 100000 + "x", timeout=60)
check(code == 2 and len(err) < 300, "100 KB of bad number: exit 2, a short message", f"exit {code}, {len(err)} bytes")

# A script saved with a byte order mark runs.
bom = os.path.join(work, "bom.script")
with open(bom, "wb") as f:
    f.write(b"\xef\xbb\xbf# saved by an editor that marks its UTF-8\n0.5 tap 512 384\n")
code, err = run("--script", bom, "--seconds", "1", timeout=120)
check(code == 0, "a script with a byte order mark runs", f"exit {code}: {err[-300:]}")

# A full disk when the screenshot is saved: the old one stays, nothing is left beside it, one
# warning, exit 1. (No file may grow: the writes fail as on a full disk.)
shot = os.path.join(work, "shot.png")
code, err = run("--seconds", "1", "--screenshot", "0.5:" + shot, timeout=120)
check(code == 0 and os.path.exists(shot), "a screenshot with room on the disk", f"exit {code}: {err[-300:]}")
before = open(shot, "rb").read()
code, err = run("--seconds", "1", "--screenshot", "0.5:" + shot, timeout=120,
                prefix=("sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\""))
check(code == 1, "a screenshot onto a full disk: exit 1", f"exit {code}: {err[-300:]}")
check(open(shot, "rb").read() == before, "the old screenshot is untouched")
check(not os.path.exists(shot + ".tmp"), "no temporary file is left")
warnings = [line for line in err.splitlines() if line.startswith("warning: ") and shot in line]
check(len(warnings) == 1, "one warning names the screenshot", "\n".join(warnings) or err[-300:])

print(f"app_hostile_run: {len(failed)} failed")
sys.exit(1 if failed else 0)
