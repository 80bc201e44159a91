#!/usr/bin/env python3
"""What the desktop program says and does at start when something is wrong around it, run as a
player runs it.

    program_test.py PROGRAM WORK_DIR
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True
from checklist import check, finish  # noqa: E402


def run(program, args, env, timeout=60):
    try:
        r = subprocess.run([program, *args], env=env, capture_output=True, text=True, timeout=timeout)
        return r.returncode, [line for line in r.stderr.splitlines() if line.strip()]
    except subprocess.TimeoutExpired:
        return None, ["(still running after %d s)" % timeout]


def config_file(program, work, env):
    """A parent's settings file: each bad line one warning naming it, the rest applied, and the
    command line winning over the file."""
    config = os.path.join(work, "config")
    os.makedirs(os.path.join(config, "frandelwickery"), exist_ok=True)
    from_file, from_line = os.path.join(work, "from-file"), os.path.join(work, "from-line")
    with open(os.path.join(config, "frandelwickery", "frandelwickery.conf"), "w") as f:
        f.write("# the settings of the children's computer\n"
                f"data-dir = {from_file}\n"
                "fullscreen = please\n"
                "colour = blue\n"
                "\n"
                "nosound   # the neighbours sleep\n"
                "window = big\n"
                "easy-hands\n"
                "scan-seconds = 3\n")
    env = dict(env, XDG_CONFIG_HOME=config)
    cases = [
        # (extra arguments, where settings.txt must be written)
        ([], from_file),
        (["--data-dir", from_line], from_line),
    ]
    for extra, folder in cases:
        log = os.path.join(work, "config.log")
        code, said = run(program, ["--headless", "--seconds", "12", "--log", log, *extra], env)
        check(code == 0, f"a settings file, {extra}: the run ends well", f"{code}, {said}")
        check(len(said) == 3 and all("frandelwickery.conf:" in line for line in said)
              and [line.split("frandelwickery.conf:")[1].split(":")[0] for line in said] == ["3", "4", "7"],
              f"a settings file, {extra}: one warning for each bad line, naming it", str(said))
        check(os.path.isfile(os.path.join(folder, "settings.txt")), f"a settings file, {extra}: the data folder used is {folder}")


def reset_while_playing(program, work, env):
    """--reset while a copy plays on the folder removes nothing: the copy would write its
    progress back at once. Once the copy has ended, --reset removes the progress."""
    import time
    data = os.path.join(work, "reset-while-playing")
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "settings.txt"), "w") as f:
        f.write("temp 1\nlevel_open 1\nchack_lock_level 2\n")
    lock = os.path.join(data, "frandelwickery.lock")
    # Simulated time runs far faster than the clock: a long run, ended by the test.
    playing = subprocess.Popen([program, "--headless", "--seconds", "1000000", "--data-dir", data], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(200):  # until the copy holds the folder
            if os.path.exists(lock):
                break
            time.sleep(0.05)
        time.sleep(0.5)
        code, said = run(program, ["--reset", "--data-dir", data, "--album-dir", os.path.join(work, "reset-album")], env)
        check(code == 1 and any("close it first" in line for line in said)
              and os.path.isfile(os.path.join(data, "settings.txt")),
              "--reset while the game plays on the folder: refused, nothing removed", f"{code}, {said}")
    finally:
        playing.terminate()
        playing.wait(timeout=30)
    code, said = run(program, ["--reset", "--data-dir", data, "--album-dir", os.path.join(work, "reset-album")], env)
    check(code == 0 and not os.path.exists(os.path.join(data, "settings.txt")) and not os.path.exists(lock),
          "--reset after the game has ended: the progress and the lock are gone", f"{code}, {said}")


def main():
    program, work = sys.argv[1:]
    os.makedirs(work, exist_ok=True)
    base = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    data = ["--data-dir", os.path.join(work, "data")]

    # Over ssh, say: no display at all. Said in one line, with the way out, and no window-less
    # game running for ever.
    code, said = run(program, data, base, timeout=20)
    check(code == 1, "no display: exit code 1", f"{code}, {said}")
    check(len(said) == 1 and "no display" in said[0] and "--headless" in said[0],
          "no display: one line naming --headless", str(said))

    # A display named but not there: the same (SDL would fall back to drawing off screen).
    code, said = run(program, data, dict(base, DISPLAY=":97"), timeout=20)
    check(code == 1 and any("no display" in line for line in said), "an unreachable display: no display said",
          f"{code}, {said}")

    # A data folder that cannot be written: said once at start, and the game plays on.
    log = os.path.join(work, "unwritable.log")
    code, said = run(program, ["--headless", "--seconds", "12", "--data-dir", "/dev/null/frandelwickery",
                               "--log", log], dict(base, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"))
    check(code == 0, "an unwritable data folder: the run ends well", f"{code}, {said}")
    check(len(said) == 1 and "cannot write in /dev/null/frandelwickery/" in said[0]
          and "will not be kept" in said[0], "an unwritable data folder: said once", str(said))
    with open(log) as f:
        lines = f.read().splitlines()
    check(any(line.startswith("host: ") for line in lines) and any("zarvel and" in line for line in lines),
          "an unwritable data folder: the game was played", str(lines[:5]))

    # Squeezes that leave nothing to see: a bad command line.
    for value in ("0", "-1", "1.5"):
        code, said = run(program, ["--squeeze", value], base)
        check(code == 2 and len(said) == 1 and said[0].startswith("frandelwickery: --squeeze:"),
              f"--squeeze {value}: refused with exit code 2", f"{code}, {said}")

    config_file(program, work, dict(base, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"))

    code, said = run(program, ["--version"], base)
    check(code == 0 and len(said) == 0, "--version: exit code 0, nothing on stderr", f"{code}, {said}")
    out = subprocess.run([program, "--version"], capture_output=True, text=True).stdout
    check(out.startswith("frandelwickery 1.") and out.count("\n") == 1, "--version: one line with the version", out)

    reset_while_playing(program, work, base)

    return finish()


if __name__ == "__main__":
    sys.exit(main())
