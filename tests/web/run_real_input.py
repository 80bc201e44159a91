#!/usr/bin/env python3
"""Real input in the browser version: puppeteer's mouse, touch and keys play from the title to
a cloth sorted into the blue basket in washing, in a window resized twice, and back out to the
host's exit dialog (real_input.mjs). Checks what the player and the host would see.

    run_real_input.py SITE WORK_DIR
"""
import os
import sys

sys.dont_write_bytecode = True
import page_run  # noqa: E402
from page_run import run_e2e  # noqa: E402
import pictures  # noqa: E402


def region(cells, png, left, top, right, bottom):
    """A rectangle of the game's 1024 x 768 window in the cells of a canvas screenshot."""
    sx, sy = png.width / 1024, png.height / 768
    return cells.region(int(left * sx), int(top * sy), int(right * sx), int(bottom * sy))


def main():
    page = page_run.play(__doc__, "real_input.mjs", "real input", "real_input.log")
    if page is None:
        return 2
    c, work, result, log = page.checks, page.work, page.result, page.log
    c.check("error" not in result, "the play went from the title to the exit dialog", result.get("error", ""))

    for fit in result.get("fits", []):
        (vw, vh), box = fit["viewport"], fit["canvas"]
        fills = box["x"] == 0 and box["y"] == 0 and box["width"] == vw and box["height"] == vh
        c.check(fills and box["pixels"] == [vw, vh], f"in a {vw} x {vh} window the canvas fills it, pixel for pixel",
                str(box))
    c.check(len(result.get("fits", [])) == 3, "the window was resized twice")

    play = [l for l in log if not run_e2e.noise(l)]
    ok, missing = run_e2e.in_order(play, ["zarvel and", "host: moreGames", "host: AppLovin_FullAd",
                                          "image_cloths_inmachine[1]->*", "You pressed back button",
                                          "You pressed back button", "host: extiDialog"])
    c.check(ok, "title, level screen, washing, back twice and the exit dialog, in order", f"missing '{missing}'")
    releases = result.get("releases", [])
    c.check(len(releases) == 1, "the drag is one touch, released once (no mouse events doubling it)", str(releases))
    if releases:
        x, y = (int(v) for v in releases[0].split("Vec2(")[1].rstrip(");").split(","))
        c.check(abs(x - 421) <= 3 and abs(y - 198) <= 3,
                "the finger is let go over the blue basket, at its design point through the letterbox",
                releases[0])
    c.check(result.get("audioAfterTouch") == "running", "the sound runs after the first touch",
            str(result.get("audioAfterTouch")))
    c.check(result.get("dialog") == "Do you want to leave the game?", "the exit dialog asks in the page",
            str(result.get("dialog")))
    c.check("browserDialog" not in result, "no dialog of the browser's own, which would leave on Enter",
            str(result.get("browserDialog")))
    stayed = result.get("stayed", [])
    c.check([s.get("answer") for s in stayed] == ["Enter", "Space"]
            and all(not s.get("questionShown") and not s.get("left") and s.get("askedAgain") for s in stayed),
            "Enter and Space answer the exit question with \"Keep playing\": it goes, the game plays on and asks again",
            str(stayed))
    c.check(bool(result.get("leftPage")), "leaving shows the page's goodbye", str(result.get("leftPage")))

    portrait = os.path.join(work, "portrait.png")
    if os.path.exists(portrait):
        # 800 x 1000: the picture 800 x 600 in the middle, bars of 200 above and below it.
        png = pictures.read(portrait)
        cells = pictures.Cells(png)
        bars = [cells.region(0, 0, 800, 190), cells.region(0, 810, 800, 1000)]
        edges = [cells.region(0, 210, 800, 240), cells.region(0, 760, 800, 790)]
        plain = all(pictures.difference(cells, cells.flipped(), bar) < 3 for bar in bars)
        apart = min(abs(cells.mean_luminance(bar) - cells.mean_luminance(edge)) for bar, edge in zip(bars, edges))
        c.check(plain and apart > 10, "in a portrait window the picture is in the middle, plain bars above and below it",
                f"bars {'plain' if plain else 'not plain'}, {apart:.0f} apart from the picture's edges")
    else:
        c.check(False, "the page was captured in the portrait window")

    before, after = (os.path.join(work, n + ".png") for n in ("before-sort", "after-sort"))
    if os.path.exists(before) and os.path.exists(after):
        a, b = pictures.read(before), pictures.read(after)
        ca, cb = pictures.Cells(a), pictures.Cells(b)
        basket = pictures.difference(ca, cb, region(ca, a, 390, 555, 480, 590))
        machine = pictures.difference(ca, cb, region(ca, a, 300, 70, 650, 150))
        c.check(basket > 8, "the cloth lies in the blue basket afterwards", f"difference there {basket:.1f}")
        c.check(machine < 3, "the rest of the washing screen stayed as it was", f"difference at the machine {machine:.1f}")
    else:
        c.check(False, "the canvas was captured before and after the sort")
    return c.finish()


if __name__ == "__main__":
    sys.exit(main())
