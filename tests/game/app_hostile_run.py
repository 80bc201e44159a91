#!/usr/bin/env python3
"""The real headless program against what a hostile environment hands it: quit signals in the
middle of a long run, times it cannot run, scripts that cannot be read, a byte order mark, a
long bad number, and a disk that is full when a screenshot is saved; then what a family must not
lose (the photo and the rating unlock) under a damaged settings file on a nearly full disk,
folders, pipes and links planted at the names the saves use, damaged pictures and sounds, logs
and pipes nobody reads, and two copies started at once.

    app_hostile_run.py PROGRAM WORK_DIR
"""
import os
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time
import zlib

program, work = sys.argv[1:]
here = os.path.dirname(os.path.abspath(__file__))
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


# ---- Playing to the photo and the rating unlock ----
# The whole game's script up to the rate button: the photo is taken at 37.1 s, the rate button
# pressed at 44.45 s.
unlock = os.path.join(work, "unlock.script")
with open(os.path.join(here, "..", "e2e", "scripts", "full_play.script")) as f, open(unlock, "w") as out:
    for line in f:
        words = line.split()
        if words and not words[0].startswith("#") and float(words[0]) > 45:
            break
        out.write(line)


def play(data, *args, timeout=120, stderr=None, log=True, script=unlock):
    """Plays `script` on the data folder `data`: (exit code, what it logged, peak memory in KB).
    The lines go to a log file unless `log` is False (then to `stderr`, a file object or a pipe's
    end); the exit code is None when the run did not end within `timeout`."""
    log_file = os.path.join(work, "play.log")
    if os.path.exists(log_file):
        os.remove(log_file)
    command = [program, "--headless", "--script", script, "--seconds", "46", "--data-dir", data, *args]
    if log:
        command += ["--log", log_file]
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                             stderr=stderr if stderr is not None else subprocess.DEVNULL)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid:
            child.returncode = os.waitstatus_to_exitcode(status)
            said = open(log_file, errors="replace").read() if log and os.path.exists(log_file) else ""
            return child.returncode, said, usage.ru_maxrss
        time.sleep(0.02)
    child.kill()
    child.wait()
    return None, "(still running after %d s)" % timeout, 0


def unlocked(data):
    """Whether the settings file in `data` holds the rating unlock, read as the game reads it."""
    try:
        with open(os.path.join(data, "settings.txt")) as f:
            lines = f.read().splitlines()
    except OSError:
        return False
    return lines[:1] == ["frandelwickery-settings 1"] and lines[-1:] == ["end"] and "chack_lock_level 2" in lines


def photographed(data):
    try:
        with open(os.path.join(data, "Image_Save.png"), "rb") as f:
            return f.read(8) == b"\x89PNG\r\n\x1a\n" and os.path.getsize(f.name) > 10000
    except OSError:
        return False


def fresh(name):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def warnings_in(said):
    return [line for line in said.splitlines() if line.startswith("warning: ")]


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


# ---- Damaged pictures and sounds ----
def program_with(name, make):
    """A run folder like the program's, with `make(path)` put in place of the asset `name`; the
    program is hard-linked into it (it finds its assets beside itself), the other assets linked."""
    folder = fresh("run-" + name.replace(" ", "_"))
    source = os.path.dirname(os.path.abspath(program))
    for entry in os.listdir(source):
        if entry == name:
            continue
        path = os.path.join(source, entry)
        if entry == os.path.basename(program) or entry.endswith(".so"):
            try:
                os.link(path, os.path.join(folder, entry))
            except OSError:
                shutil.copy2(path, os.path.join(folder, entry))
        else:
            os.symlink(path, os.path.join(folder, entry))
    make(os.path.join(folder, name))
    return os.path.join(folder, os.path.basename(program))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, depth, colour, rows):
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)) +
            chunk(b"IDAT", rows) + chunk(b"IEND", b""))


def huge_png(path):
    """16384 x 16384 grey pixels of one bit, about 1 MB compressed."""
    squeeze = zlib.compressobj(9)
    row = b"\x00" + b"\x00" * (16384 // 8)
    rows = b"".join(squeeze.compress(row * 1024) for _ in range(16)) + squeeze.flush()
    with open(path, "wb") as f:
        f.write(png(16384, 16384, 1, 0, rows))


def write(data):
    def make(path):
        with open(path, "wb") as f:
            f.write(data)
    return make


def cut_asset(size):
    def make(path):
        with open(os.path.join(os.path.dirname(os.path.abspath(program)), "MainScreen_bg.png"), "rb") as f:
            write(f.read()[:size])(path)
    return make


def one_run(prog, seconds, *args, timeout=120, windowed=False):
    """The program run alone for `seconds` (ended with SIGTERM after them when windowed):
    (exit code, stderr, peak memory in KB)."""
    data = fresh("data-" + os.path.basename(os.path.dirname(prog)))
    command = [prog, "--data-dir", data, *args] if windowed else \
        [prog, "--headless", "--seconds", str(seconds), "--data-dir", data, *args]
    run_env = dict(env, ASAN_OPTIONS="detect_leaks=0") if windowed else env
    if windowed:
        run_env.pop("DISPLAY", None)
        run_env.pop("WAYLAND_DISPLAY", None)
    child = subprocess.Popen(command, env=run_env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    started = time.monotonic()
    err = []
    reader = threading.Thread(target=lambda: err.append(child.stderr.read().decode(errors="replace")))
    reader.start()
    signalled = False
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid:
            break
        if windowed and not signalled and time.monotonic() - started > seconds:
            child.send_signal(signal.SIGTERM)
            signalled = True
        if time.monotonic() - started > timeout:
            child.kill()
            pid, status, usage = os.wait4(child.pid, 0)
            reader.join()
            return None, "(still running after %d s)" % timeout, usage.ru_maxrss
        time.sleep(0.02)
    reader.join()
    return os.waitstatus_to_exitcode(status), err[0] if err else "", usage.ru_maxrss


# Each damaged picture in place of the title's backdrop, drawn for a screenshot of the title:
# one warning, and the game plays on (exit 0, no hang).
shot = os.path.join(work, "title.png")
title = ("--screenshot", "12:" + shot, "--log", os.path.join(work, "pictures.log"))
code, said, normal_kb = one_run(program, 13, *title)
with open(os.path.join(work, "pictures.log")) as f:
    normal_warnings = len(warnings_in(f.read()))
check(code == 0, "the title drawn with every picture whole", f"exit {code}: {said[-300:]}")
pictures = [
    ("a TGA of 60 bytes that decodes to no pixels",
     write(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 32, 8) + b"\x00" * 42)),
    ("a PNG cut inside its first chunks", cut_asset(43)),
    ("a GIF of 31235 x 33024 in 32 bytes", write(b"GIF89a" + struct.pack("<HH", 31235, 33024) + b"\x00\x00\x00" +
                                                  b"," + struct.pack("<HHHH", 0, 0, 31235, 33024) + b"\x00\x02\x02\x44\x01\x00;")),
    ("a PNG declaring 65536 x 65536", write(png(65536, 65536, 8, 6, zlib.compress(b"\x00" * 64)))),
    ("a PNG of 16384 x 16384", huge_png),
    ("a pipe", os.mkfifo),
]
for what, make in pictures:
    prog = program_with("MainScreen_bg.png", make)
    log = os.path.join(work, "picture.log")
    code, said, peak_kb = one_run(prog, 13, "--screenshot", "12:" + shot, "--log", log, timeout=60)
    lines = open(log).read().splitlines() if os.path.exists(log) else []
    named = [line for line in warnings_in("\n".join(lines)) if "MainScreen_bg.png" in line]
    check(code == 0 and len(named) == 1 and len(warnings_in("\n".join(lines))) == normal_warnings + 1,
          f"{what} as the title's backdrop: one warning, the game plays on",
          f"exit {code}, warnings {named or warnings_in(chr(10).join(lines))[-3:]}: {said[-200:]}")
    if what == "a PNG of 16384 x 16384":
        check(peak_kb <= normal_kb * 1.2, f"{what}: memory within 1.2 times the normal play's",
              f"{peak_kb} KB against {normal_kb} KB")

# An hour-long sound in place of an effect decoded whole: refused by its length, with memory
# within 1.2 times the normal play's. Only a window decodes sounds (ahead, after its first
# frame); it plays off screen here and is ended after a few seconds.
hour = os.path.join(work, "hour.m4a")
made = subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "anullsrc=r=8000:cl=mono", "-t", "3600",
                       "-c:a", "aac", "-b:a", "8k", "-y", hour], capture_output=True)
if made.returncode != 0:
    print("skipped: ffmpeg cannot make the hour-long sound here")
else:
    code, said, normal_kb = one_run(program, 8, "--window", "640x480", timeout=60, windowed=True)
    prog = program_with("Button_press.m4a", lambda path: shutil.copy(hour, path))
    code, said, peak_kb = one_run(prog, 8, "--window", "640x480", timeout=60, windowed=True)
    check(code == 0 and peak_kb <= normal_kb * 1.2, "an hour-long effect: memory within 1.2 times the normal play's",
          f"exit {code}, {peak_kb} KB against {normal_kb} KB: {said[-200:]}")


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

print(f"app_hostile_run: {len(failed)} failed")
sys.exit(1 if failed else 0)
