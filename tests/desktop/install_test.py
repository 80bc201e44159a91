#!/usr/bin/env python3
"""The game installed as a player installs it, checked from outside.

    install_test.py prefix BUILD_DIR WORK_DIR   scripts/install.sh for one user, into ~/.local of a
                                                temporary HOME: every file where menus, icon themes,
                                                AppStream and man look for it, the menu entry and the
                                                AppStream file valid, the whole game played by the
                                                installed program, started as the menu entry starts
                                                it, with the default data folder; an older data
                                                folder moved over; the album; uninstalled and
                                                installed again with the child's things kept, and
                                                --reset removing them; then taken away again
    install_test.py deb BUILD_DIR WORK_DIR      the Debian package CPack makes: lintian finds no
                                                error, and it holds the same files under /usr

Needs desktop-file-validate, appstreamcli and lintian (scripts/setup.sh --test).
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from checklist import check, finish  # noqa: E402

E2E = os.path.join(HERE, "..", "e2e", "run_e2e.py")
APP_ID = "org.frandelwickery.Frandelwickery"
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256, 512]

# What an installation holds besides the pictures and sounds, under its prefix.
EXPECTED = [
    "bin/frandelwickery",
    f"share/applications/{APP_ID}.desktop",
    f"share/metainfo/{APP_ID}.metainfo.xml",
    f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    *[f"share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES],
    "share/man/man6/frandelwickery.6.gz",
    "share/doc/frandelwickery/copyright",
    "share/doc/frandelwickery/changelog.gz",
    "share/frandelwickery/assets/Laundry_BG.mp3",
    "share/frandelwickery/assets/Button_press.m4a",
    "share/frandelwickery/assets/Loading-1.png",
    "share/frandelwickery/assets/icons/window.png",
]
with open(os.path.join(HERE, "..", "..", "po", "LINGUAS")) as f:
    LANGUAGES = [line.strip() for line in f if line.strip() and not line.startswith("#")]
EXPECTED += [f"share/locale/{lang}/LC_MESSAGES/frandelwickery.mo" for lang in LANGUAGES]
EXPECTED += [f"share/man/{lang}/man6/frandelwickery.6.gz" for lang in LANGUAGES]
SCRIPTS = os.path.join(HERE, "..", "e2e", "scripts")
INSTALL_SH = os.path.join(HERE, "..", "..", "scripts", "install.sh")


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


def album_of(home):
    folder = os.path.join(home, "Pictures", "Frandelwickery")
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def three_photos_script(work):
    """The full play up to the first photo closed, then two photos more in the same wash."""
    out = []
    with open(os.path.join(SCRIPTS, "full_play.script")) as f:
        for line in f:
            words = line.split()
            if words and not line.startswith("#") and float(words[0]) > 38.6:
                break
            out.append(line)
    out += ["39.80 tap 950 88\n", "41.30 tap 949 138\n", "42.50 tap 950 88\n", "44.00 tap 949 138\n"]
    path = os.path.join(work, "three_photos.script")
    with open(path, "w") as f:
        f.writelines(out)
    return path


def installed(build, work):
    """The per-user installation, played, kept and reset (see the top of this file)."""
    # A parent's own account: HOME of its own, nothing of the desktop's settings, and the
    # program's folder not on the PATH yet, as before the next login.
    home = os.path.join(work, "home")
    prefix = os.path.join(home, ".local")
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(HOME=home, PATH="/usr/local/bin:/usr/bin:/bin", FW_BUILT=build)
    data = os.path.join(prefix, "share", "frandelwickery")
    progress = os.path.join(data, "progress")
    # What an older game left: its photo straight in the data folder, where the files of an
    # older installation were too.
    os.makedirs(data)
    older_photo = os.path.join(HERE, "..", "..", "docs", "screenshots", "02-title.png")
    shutil.copy(older_photo, os.path.join(data, "Image_Save.png"))
    with open(os.path.join(data, "Loading-1.png"), "w") as f:
        f.write("an older installation's picture")

    r = run(["bash", INSTALL_SH, prefix], env=env)
    if not check(r.returncode == 0, "scripts/install.sh into ~/.local of a new HOME", r.stdout[-500:] + r.stderr[-500:]):
        return
    check("not on your PATH yet" in r.stdout, "the parent is told the menu entry starts the program by its path", r.stdout)
    for path in EXPECTED:
        check(os.path.isfile(os.path.join(prefix, path)), f"installed: {path}")
    check(sorted(os.listdir(data)) == ["Image_Save.png", "assets"], "the older installation's files are gone, its photo kept",
          str(sorted(os.listdir(data))))
    pictures = [n for n in os.listdir(os.path.join(data, "assets")) if n.endswith(".png")]
    check(len(pictures) > 100, f"installed: {len(pictures)} pictures")
    # A program beside its files: none of the build's tests or benchmarks came along.
    check(os.listdir(os.path.join(prefix, "bin")) == ["frandelwickery"], "bin holds the program alone")
    # The installed game needs no FFmpeg: its AAC sound is an MP3 under the same name.
    program = os.path.join(prefix, "bin", "frandelwickery")
    r = run(["ldd", program])
    check(r.returncode == 0 and not any(n in r.stdout for n in ("libavcodec", "libavformat", "libswresample")),
          "ldd names no FFmpeg library", r.stdout)
    with open(os.path.join(prefix, "share/frandelwickery/assets/Button_press.m4a"), "rb") as f:
        head = f.read(3)
    check(head == b"ID3" or head[:1] == b"\xff", "the button sound is installed as an MP3", repr(head))

    entry = os.path.join(prefix, "share/applications", APP_ID + ".desktop")
    r = run([tool("desktop-file-validate"), entry])
    check(r.returncode == 0 and "error" not in r.stdout, "desktop-file-validate", r.stdout + r.stderr)
    with open(entry) as f:
        text = f.read()
    check("Categories=Education;Game;KidsGame;\n" in text, "the menu entry's categories")
    check(f"StartupWMClass={APP_ID}\n" in text, "the menu entry names the window's class")
    # desktop-file-validate reads every language's keys; each language has its own.
    for lang in LANGUAGES:
        check(all(f"{key}[{lang}]=" in text for key in ("GenericName", "Comment", "Keywords")),
              f"the menu entry in {lang}")
    with open(os.path.join(prefix, "share/metainfo", APP_ID + ".metainfo.xml"), encoding="utf-8") as f:
        metainfo = f.read()
    check(all(f'<summary xml:lang="{lang}">' in metainfo for lang in LANGUAGES), "the AppStream summary in every language")
    r = run([tool("appstreamcli"), "validate", "--no-net", os.path.join(prefix, "share/metainfo", APP_ID + ".metainfo.xml")])
    check(r.returncode == 0, "appstreamcli validate --no-net", r.stdout + r.stderr)
    r = run(["man", "-l", os.path.join(prefix, "share/man/man6/frandelwickery.6.gz")], env=dict(os.environ, MANWIDTH="80"))
    check(r.returncode == 0 and "laundry game" in r.stdout, "the manual page reads", r.stderr)
    r = run(["man", "-l", os.path.join(prefix, "share/man/de/man6/frandelwickery.6.gz")], env=dict(os.environ, MANWIDTH="80"))
    check(r.returncode == 0 and "Wäschespiel" in r.stdout, "the German manual page's synopsis reads", r.stderr)

    # Started as the menu starts it, from another folder.
    command = desktop_exec(entry)
    check(command == [program], "the menu entry runs the installed program by its path", str(command))
    r = run(["python3", E2E, program, os.path.join(work, "whole_game"), "whole_game"], cwd="/", env=env)
    print(r.stdout[-3000:])
    check(r.returncode == 0, "the whole game played by the installed program", r.stderr[-2000:])

    # The whole game with the default data folder and the album, as a child plays it.
    def play(script, *extra):
        return run([program, "--headless", "--album", "--script", script, *extra], cwd="/", env=env)
    r = play(os.path.join(SCRIPTS, "full_play.script"))
    check(r.returncode == 0, "the full play with the default data folder", r.stderr[-1000:])
    check(any("moved Image_Save.png into" in line for line in r.stderr.splitlines()), "the older photo is moved over")
    settings = os.path.join(progress, "settings.txt")
    with open(settings) as f:
        kept = f.read()
    check("chack_lock_level" in kept, "the rating unlock is kept in progress/settings.txt", kept)
    check(len(album_of(home)) == 1, "the play's photo is in the album", str(album_of(home)))
    r = play(three_photos_script(work))
    photos = album_of(home)
    check(r.returncode == 0 and len(photos) == 4, "three photos in one play are three more album files", str(photos))
    check(all(p.startswith("frandelwickery-20") and p.endswith(".png") for p in photos), "the album's files are dated")

    # In a real window: kiosk mode, the button sound (installed as an MP3) and the German exit
    # dialog, played by the installed program.
    r = run(["python3", os.path.join(HERE, "kiosk_test.py"), program, os.path.join(work, "kiosk")], env=env)
    print(r.stdout[-2000:])
    check(r.returncode == 0, "the installed program in a real window: kiosk, button sound, German exit dialog",
          r.stdout[-1500:] + r.stderr[-1500:])

    # Uninstalled and installed again: the child's things stay.
    r = run(["bash", INSTALL_SH, "--uninstall", prefix], env=env)
    check(r.returncode == 0, "scripts/install.sh --uninstall", r.stdout + r.stderr)
    left = [os.path.relpath(os.path.join(d, n), prefix) for d, _, names in os.walk(prefix) for n in names]
    left = [p for p in left if not p.endswith(("mimeinfo.cache", "icon-theme.cache"))]
    # The progress folder keeps the settings, the photo and the lock the last copy held.
    check(sorted(left) == ["share/frandelwickery/progress/Image_Save.png", "share/frandelwickery/progress/frandelwickery.lock",
                           "share/frandelwickery/progress/settings.txt"],
          "uninstalled: nothing of the game left but the child's progress", str(left[:10]))
    r = run(["bash", INSTALL_SH, prefix], env=env)
    check(r.returncode == 0, "installed again", r.stderr[-500:])
    with open(settings) as f:
        check(f.read() == kept, "the unlock is still there")
    check(album_of(home) == photos, "every album photo is still there")

    # --reset, without a terminal to ask on: the child's things go, the game's stay.
    r = run([program, "--reset"], stdin=subprocess.DEVNULL, env=env)
    check(r.returncode == 0 and not os.path.exists(progress) and album_of(home) == [],
          "--reset removes the progress and the album", r.stdout + r.stderr)
    shot = os.path.join(work, "after-reset.png")
    r = run([program, "--headless", "--seconds", "12", "--screenshot", f"11:{shot}"], cwd="/", env=env)
    check(r.returncode == 0 and "cannot load" not in r.stderr, "the game starts after --reset with its pictures",
          r.stderr[-1000:])
    check(os.path.isfile(shot) and pictures_differ_from_black(shot), "the title screen is drawn after --reset")

    # Taken away again: nothing of the game is left, only the menus' own caches and the
    # progress of the last start.
    r = run(["bash", INSTALL_SH, "--uninstall", prefix], env=env)
    check(r.returncode == 0, "scripts/install.sh --uninstall", r.stdout + r.stderr)
    left = [os.path.relpath(os.path.join(d, n), prefix) for d, _, names in os.walk(prefix) for n in names]
    left = [p for p in left if not p.endswith(("mimeinfo.cache", "icon-theme.cache")) and "/progress/" not in p]
    check(left == [], "uninstalled: no file of the game left", str(left[:10]))


def pictures_differ_from_black(path):
    sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
    import pictures  # noqa: E402
    pixels = pictures.read(path).pixels
    return sum(value > 40 for value in pixels[0::97]) > len(pixels[0::97]) // 4


def version_after_a_commit():
    """The version a build of the next commit gets: the tree cloned, one commit added."""
    source = os.path.join(HERE, "..", "..")
    with tempfile.TemporaryDirectory() as clone:
        git = ["git", "-C", clone, "-c", "user.name=t", "-c", "user.email=t@t"]
        run(["git", "clone", "-q", "--shared", source, clone])
        run([*git, "commit", "-q", "--allow-empty", "-m", "A later change"])
        r = run(["cmake", "-DPROJECT_VERSION=1.0.0", "-P", os.path.join(source, "cmake", "Version.cmake")], cwd=clone)
    return (r.stdout + r.stderr).split("Frandelwickery ")[-1].strip()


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
    version = run(["dpkg-deb", "--field", package, "Version"]).stdout.strip()
    check(debs[0] == f"frandelwickery_{version}_amd64.deb" and version.startswith("1.0.0+git"),
          f"the package's version carries the commit: {debs[0]}")
    check(run(["dpkg", "--compare-versions", version_after_a_commit(), "gt", version]).returncode == 0,
          "a build of a later commit has a higher version, and so installs over this one")
    r = run([tool("lintian"), "--fail-on", "error", "--tag-display-limit", "0", package])
    print(r.stdout)
    check(r.returncode == 0 and "\nE: " not in "\n" + r.stdout, "lintian finds no error", r.stdout + r.stderr)
    r = run(["dpkg-deb", "--contents", package])
    listed = r.stdout
    for path in EXPECTED:
        check(f"./usr/{path}" in listed, f"in the package: /usr/{path}")
    r = run(["dpkg-deb", "--field", package, "Depends"])
    check("libsdl2-2.0-0" in r.stdout and "libc6" in r.stdout, "the package depends on SDL and libc", r.stdout)
    check("libav" not in r.stdout and "libswresample" not in r.stdout, "the package needs no FFmpeg", r.stdout)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("prefix", "deb"):
        print(__doc__)
        return 2
    what, build, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    (installed if what == "prefix" else deb)(build, work)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
