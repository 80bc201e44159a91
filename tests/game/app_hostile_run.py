#!/usr/bin/env python3
"""The real headless program against what a hostile environment hands it: quit signals in the
middle of a long run, times it cannot run, scripts that cannot be read, a byte order mark, a
long bad number, and a disk that is full when a screenshot is saved; then what a family must not
lose (the photo and the rating unlock) under a damaged settings file on a nearly full disk, and
folders, pipes and links planted at the names the saves use.

    app_hostile_run.py PROGRAM WORK_DIR
"""
import os
import shutil
import signal
import subprocess
import time

from hostile import *  # noqa: F401,F403 - the program, the work folder, the checks and the play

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


# A settings file damaged by hand: its lines that read are kept, the rest is noise.
damaged_text = "frandelwickery-settings 1\ntemp 1\n" + "this line is no key and value\n" * 10000

# The unlock is saved under a damaged settings file on a nearly full disk, at every level of free
# space a small file system leaves: the settings come first, the damaged file's copy only where
# it fits.
mounted = os.path.join(work, "small-disk")
os.makedirs(mounted, exist_ok=True)
if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512k", "tmpfs", mounted], capture_output=True).returncode != 0:
    print("skipped: a small file system cannot be mounted here (the disk cases need root)")
else:
    try:
        for free_kb in (8, 64, 200):
            shutil.rmtree(os.path.join(mounted, "data"), ignore_errors=True)
            data = os.path.join(mounted, "data")
            os.makedirs(data)
            with open(os.path.join(data, "settings.txt"), "w") as f:
                f.write(damaged_text)
            with open(os.path.join(mounted, "filler"), "wb") as f:
                stat = os.statvfs(mounted)
                f.write(b"f" * max(0, stat.f_bavail * stat.f_frsize - free_kb * 1024))
            code, said, _ = play(data)
            copies = [line for line in warnings_in(said) if "damaged file" in line]
            check(code == 0 and unlocked(data) and len(copies) <= 1,
                  f"a damaged file, {free_kb} KB free: the unlock is saved, at most one warning of its copy",
                  f"exit {code}: {warnings_in(said)[-3:]}")
            os.remove(os.path.join(mounted, "filler"))
    finally:
        subprocess.run(["umount", mounted])

# Folders and pipes at the names the saves used to write through, and at the damaged file's
# copy: never followed, never in the way of the photo and the unlock.
for kind in ("folder", "pipe"):
    for name in ("settings.txt.tmp", "settings.txt.damaged.tmp", "Image_Save.png.tmp", "settings.txt.damaged"):
        data = fresh("planted")
        with open(os.path.join(data, "settings.txt"), "w") as f:
            f.write(damaged_text)
        (os.mkdir if kind == "folder" else os.mkfifo)(os.path.join(data, name))
        code, said, _ = play(data, timeout=60)
        check(code == 0 and unlocked(data) and photographed(data),
              f"a {kind} at {name}: the photo and the unlock are saved", f"exit {code}: {warnings_in(said)[-3:]}")

# Links planted at every name the game writes in its folder lead outside it: what they lead to
# stays as it was, byte for byte, and the game's own files are saved.
outside = fresh("outside")
names = ("settings.txt.tmp", "settings.txt.damaged.tmp", "Image_Save.png.tmp", "settings.txt.damaged",
         "Image_Save.png", "frandelwickery.lock", ".write-test-000000")
for name in names:
    for present in (True, False):
        data = fresh("linked")
        with open(os.path.join(data, "settings.txt"), "w") as f:
            f.write(damaged_text)
        target = os.path.join(outside, ("homework-" if present else "absent-") + name)
        if present:
            with open(target, "w") as f:
                f.write("the homework of " + name + "\n")
        os.symlink(target, os.path.join(data, name))
        code, said, _ = play(data, timeout=60)
        if present:
            with open(target) as f:
                kept = f.read() == "the homework of " + name + "\n"
        else:
            kept = not os.path.lexists(target)
        what = "its outside file is untouched" if present else "nothing is made where it leads"
        check(kept and code == 0 and unlocked(data), f"a link at {name}: {what}, the unlock saved",
              f"exit {code}, untouched {kept}: {warnings_in(said)[-3:]}")

# What the targets of --screenshot, --log and --frame-times name must be a regular file: a link,
# a pipe or a device is refused at once (and left as it was), a regular one replaced.
special = fresh("special")
os.mkfifo(os.path.join(special, "pipe"))
with open(os.path.join(special, "outside.txt"), "w") as f:
    f.write("outside\n")
os.symlink(os.path.join(special, "outside.txt"), os.path.join(special, "link"))
targets = ["pipe", "link"]
if subprocess.run(["mknod", os.path.join(special, "device"), "c", "1", "3"], capture_output=True).returncode == 0:
    targets.append("device")  # a second /dev/null
else:
    print("skipped: no device node can be made here")
for option in ("--screenshot", "--log", "--frame-times"):
    for target in targets:
        path = os.path.join(special, target)
        value = "0.5:" + path if option == "--screenshot" else path
        before = os.lstat(path)
        code, err = run("--seconds", "1", option, value, timeout=30)
        after = os.lstat(path)
        with open(os.path.join(special, "outside.txt")) as f:
            outside_kept = f.read() == "outside\n"
        same = (before.st_mode, before.st_ino, before.st_rdev) == (after.st_mode, after.st_ino, after.st_rdev)
        check(code == 2 and path in err and same and outside_kept,
              f"{option} naming a {target}: refused with exit 2, left as it was", f"exit {code}: {err[-200:]}")

# A data folder shared with other programs (--data-dir): what they leave is theirs; only what
# the game's own saves left, from before this start, is taken away.
data = fresh("shared")
theirs = ["draft.png.tmp", "Image_Save.png.tmp-someone-else", "notes.tmp", ".write-test-mine"]
ours = ["Image_Save.png.tmp-frandelwickery-Ab3dE9", "settings.txt.tmp-frandelwickery-x0Y1z2", ".write-test-Qz81Ka"]
for name in theirs + ours:
    with open(os.path.join(data, name), "w") as f:
        f.write("x")
    os.utime(os.path.join(data, name), (time.time() - 3600,) * 2)
code, said, _ = play(data, timeout=60)
left = sorted(n for n in os.listdir(data) if n not in ("settings.txt", "Image_Save.png", "frandelwickery.lock"))
check(code == 0 and left == sorted(theirs), "a shared folder: only the game's own leftovers are taken away",
      f"exit {code}, left {left}")

# A valid settings file over the 1 MB the game reads: no cut line's value is kept, and the file
# written back is read whole at the next start.
data = fresh("large")
head = "frandelwickery-settings 1\n"
# A first key of a length that puts the 1 MB cut in the middle of a value: "key0055187 1055187"
# read as "key0055187 1055".
pad = 1
while ((1 << 20) - len(head) - len(f"pad{'x' * pad} 1\n")) % 19 != 15:
    pad += 1
with open(os.path.join(data, "settings.txt"), "w") as f:
    f.write(head + f"pad{'x' * pad} 1\n" + "".join(f"key{n:07d} {1000000 + n}\n" for n in range(70000)) + "end\n")
code, said, _ = play(data, timeout=60)
with open(os.path.join(data, "settings.txt")) as f:
    written = f.read().splitlines()
wrong = [line for line in written[1:-1] if line.split()[0].startswith("key") and
         int(line.split()[1]) != 1000000 + int(line.split()[0][3:])]
check(code == 0 and unlocked(data) and os.path.getsize(os.path.join(data, "settings.txt")) <= 1 << 20 and not wrong,
      "a valid settings file over 1 MB: the unlock saved, no wrong value, a file read whole",
      f"exit {code}, {os.path.getsize(os.path.join(data, 'settings.txt'))} bytes, wrong {wrong[:3]}")


finish("app_hostile_run")
