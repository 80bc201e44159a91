"""What the hostile runs of the real program share: the program and the work folder from the
command line (PROGRAM WORK_DIR), the checks, and a play to the photo and the rating unlock."""
import os
import shutil
import subprocess
import sys
import time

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


def finish(name):
    print(f"{name}: {len(failed)} failed")
    sys.exit(1 if failed else 0)
