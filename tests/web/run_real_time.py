#!/usr/bin/env python3
"""The browser version on the wall clock (real_time.mjs): the title screen's call for the other
games comes 11 s after the first frame with the frame rate unlimited and with the CPU slowed
down, and a page hidden behind another tab falls silent and stops, then plays on when shown.

    run_real_time.py SITE WORK_DIR
"""
import os
import sys

sys.dont_write_bytecode = True
import page_run  # noqa: E402
from page_run import run_e2e  # noqa: E402

# The loading screen's 10 s and its fade's 1 s, then the title asks for the other games.
TITLE_MS = 11000
WITHIN_MS = 300
# Louder than this is heard; a paused game's output is silence.
HEARD = 0.01


def main():
    page = page_run.play(__doc__, "real_time.mjs", "real time")
    if page is None:
        return 2
    c, work, result = page.checks, page.work, page.result
    for name in ("unlimited", "throttled", "hidden"):
        c.check(f"{name}Error" not in result, f"the {name} run went to the title", result.get(f"{name}Error", ""))

    unlimited, throttled = result.get("unlimited", {}), result.get("throttled", {})
    for name, run in (("with the frame rate unlimited", unlimited), ("with the CPU ten times slower", throttled)):
        ms = run.get("ms", 0)
        c.check(abs(ms - TITLE_MS) <= WITHIN_MS, f"{name}, the title asks for the other games 11 s after the first frame",
                f"after {ms / 1000:.2f} s, at {run.get('framesPerSecond', 0):.0f} animation frames a second")
    c.check(unlimited.get("framesPerSecond", 0) > 65, "unlimited, the browser gives more frames than the game's 60 steps",
            f"{unlimited.get('framesPerSecond', 0):.0f} a second")

    hidden = result.get("hidden", {})
    c.check(hidden.get("peakBefore", 0) > HEARD, "the music is heard before the page is hidden",
            f"peak {hidden.get('peakBefore')}")
    c.check(hidden.get("visibilityHidden") == "hidden", "another tab in front hides the page",
            str(hidden.get("visibilityHidden")))
    c.check(0 <= hidden.get("peakHidden", -1) < 0.001, "hidden, the page's sound output is silent",
            f"peak {hidden.get('peakHidden')}")
    c.check(hidden.get("linesWhileHidden") == [], "hidden, the game's frames stop (no line printed)",
            str(hidden.get("linesWhileHidden", [])[:5]))
    c.check(hidden.get("peakShown", 0) > HEARD, "shown again, the music is heard again", f"peak {hidden.get('peakShown')}")
    changes = hidden.get("visibility", [])
    away = changes[1][1] - changes[0][1] if len(changes) == 2 else 0
    ms = hidden.get("titleMs", 0)
    c.check(abs(ms - TITLE_MS - away) <= WITHIN_MS,
            "the game plays on from where it was: the title comes 11 s after the first frame plus the time hidden",
            f"after {ms / 1000:.2f} s, {away / 1000:.2f} s of it hidden")
    with open(os.path.join(work, "hidden.log")) as f:
        log = [line for line in f.read().splitlines() if not run_e2e.noise(line)]
    ok, missing = run_e2e.in_order(log, ["web: the page is hidden", "web: the page is shown", "host: moreGames"])
    c.check(ok, "the page went to the background and came back before the title", f"missing '{missing}'")
    return c.finish()


if __name__ == "__main__":
    sys.exit(main())
