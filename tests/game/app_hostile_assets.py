#!/usr/bin/env python3
"""The real program given damaged pictures and sounds in place of its own: each is one warning,
and the game plays on without hanging and without the memory a decoder would take.

    app_hostile_assets.py PROGRAM WORK_DIR
"""
import os
import shutil
import signal
import struct
import subprocess
import threading
import time
import zlib

from hostile import *  # noqa: F401,F403 - the program, the work folder, the checks and the play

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


finish("app_hostile_assets")
