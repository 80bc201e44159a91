#!/usr/bin/env python3
"""The game installed as a player installs it, checked from outside.

    install_test.py prefix BUILD_DIR WORK_DIR   cmake --install into a temporary prefix: every
                                                file where menus, icon themes, AppStream and man
                                                look for it, the menu entry and the AppStream file
                                                valid, and the whole game played by the installed
                                                program, started as the menu entry starts it;
                                                then scripts/install.sh --uninstall takes it all away
    install_test.py deb BUILD_DIR WORK_DIR      the Debian package CPack makes: lintian finds no
                                                error, and it holds the same files under /usr

Needs desktop-file-validate, appstreamcli and lintian (scripts/setup.sh --test).
"""
import os
import shlex
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "e2e", "run_e2e.py")
APP_ID = "org.frandelwickery.Frandelwickery"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]

# What an installation holds besides the pictures and sounds, under its prefix.
EXPECTED = [
    "bin/frandelwickery",
    "lib/frandelwickery/libengine_ffmpeg.so",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    *[f"share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES],
    "share/man/man6/frandelwickery.6.gz",
    "share/doc/frandelwickery/copyright",
    "share/doc/frandelwickery/changelog.gz",
    "share/frandelwickery/Laundry_BG.mp3",
    "share/frandelwickery/Button_press.m4a",
    "share/frandelwickery/Loading-1.png",
]

failed = []


def check(ok, what, detail=""):
    print(("ok     " if ok else "FAILED ") + what + ("" if ok or not detail else f": {detail}"))
    if not ok:
        failed.append(what)
    return ok


def tool(name):
    path = shutil.which(name)
    if not path:
        print(f"FAILED {name} is not installed (scripts/setup.sh --test installs it)")
        sys.exit(1)
    return path


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def desktop_exec(entry):
    with open(entry) as f:
        for line in f:
            if line.startswith("Exec="):
                return shlex.split(line[len("Exec="):].strip())
    return []


def installed(build, work):
    prefix = os.path.join(work, "prefix")
    r = run(["cmake", "--install", build, "--prefix", prefix])
    if not check(r.returncode == 0, "cmake --install into a temporary prefix", r.stdout[-500:] + r.stderr[-500:]):
        return
    for path in EXPECTED:
        check(os.path.isfile(os.path.join(prefix, path)), f"installed: {path}")
    pictures = [n for n in os.listdir(os.path.join(prefix, "share/frandelwickery")) if n.endswith(".png")]
    check(len(pictures) > 100, f"installed: {len(pictures)} pictures")
    # A program beside its files: none of the build's tests or benchmarks came along.
    check(os.listdir(os.path.join(prefix, "bin")) == ["frandelwickery"], "bin holds the program alone")

    entry = os.path.join(prefix, "share/applications", APP_ID + ".desktop")
    r = run([tool("desktop-file-validate"), entry])
    check(r.returncode == 0 and "error" not in r.stdout, "desktop-file-validate", r.stdout + r.stderr)
    with open(entry) as f:
        check("Categories=Education;Game;KidsGame;\n" in f.read(), "the menu entry's categories")
    r = run([tool("appstreamcli"), "validate", "--no-net", os.path.join(prefix, "share/metainfo", APP_ID + ".metainfo.xml")])
    check(r.returncode == 0, "appstreamcli validate --no-net", r.stdout + r.stderr)
    r = run(["man", "-l", os.path.join(prefix, "share/man/man6/frandelwickery.6.gz")], env=dict(os.environ, MANWIDTH="80"))
    check(r.returncode == 0 and "laundry game" in r.stdout, "the manual page reads", r.stderr)

    # Started as the menu starts it: the entry's command found on PATH, from another folder.
    command = desktop_exec(entry)
    check(command == ["frandelwickery"], "the menu entry runs frandelwickery", str(command))
    program = shutil.which(command[0], path=os.path.join(prefix, "bin")) if command else None
    if not check(program is not None, "the entry's program is in the prefix's bin"):
        return
    r = run(["python3", E2E, program, os.path.join(work, "whole_game"), "whole_game"], cwd="/")
    print(r.stdout[-3000:])
    check(r.returncode == 0, "the whole game played by the installed program", r.stderr[-2000:])

    # Taken away again: nothing of the game is left, only the menus' own caches.
    r = run(["bash", os.path.join(HERE, "..", "..", "scripts", "install.sh"), "--uninstall", prefix])
    check(r.returncode == 0, "scripts/install.sh --uninstall", r.stdout + r.stderr)
    left = [os.path.relpath(os.path.join(d, n), prefix) for d, _, names in os.walk(prefix) for n in names]
    left = [p for p in left if not p.endswith(("mimeinfo.cache", "icon-theme.cache"))]
    check(left == [], "uninstalled: no file of the game left", str(left[:10]))


def deb(build, work):
    out = os.path.join(work, "deb")
    os.makedirs(out, exist_ok=True)
    r = run(["cpack", "-G", "DEB", "-B", out], cwd=build)
    if not check(r.returncode == 0, "cpack -G DEB", r.stdout[-1000:] + r.stderr[-1000:]):
        return
    debs = [n for n in os.listdir(out) if n.endswith(".deb")]
    if not check(len(debs) == 1, "one package made", str(debs)):
        return
    package = os.path.join(out, debs[0])
    check(debs[0].startswith("frandelwickery_1.0.0_"), f"the package's name: {debs[0]}")
    r = run([tool("lintian"), "--fail-on", "error", "--tag-display-limit", "0", package])
    print(r.stdout)
    check(r.returncode == 0 and "\nE: " not in "\n" + r.stdout, "lintian finds no error", r.stdout + r.stderr)
    r = run(["dpkg-deb", "--contents", package])
    listed = r.stdout
    for path in EXPECTED:
        check(f"./usr/{path}" in listed, f"in the package: /usr/{path}")
    r = run(["dpkg-deb", "--field", package, "Depends"])
    check("libsdl2-2.0-0" in r.stdout and "libc6" in r.stdout, "the package depends on SDL and libc", r.stdout)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("prefix", "deb"):
        print(__doc__)
        return 2
    what, build, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    (installed if what == "prefix" else deb)(build, work)
    print(f"{len(failed)} failed" if failed else "all passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
