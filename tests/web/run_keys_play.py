#!/usr/bin/env python3
"""The whole washing played with keys in the browser version (keys_play.mjs): every cloth
sorted and thrown, powder and liquid poured, the wash run to its end.

    run_keys_play.py SITE WORK_DIR
"""
import sys

sys.dont_write_bytecode = True
import page_run  # noqa: E402
from page_run import run_e2e  # noqa: E402


def main():
    page = page_run.play(__doc__, "keys_play.mjs", "keys play", "keys_play.log")
    if page is None:
        return 2
    c, result, log = page.checks, page.result, page.log
    c.check("error" not in result, "the washing was played to its end with keys", result.get("error", ""))
    play = [l for l in log if not run_e2e.noise(l)]
    releases = [l for l in play if l.startswith("image_cloths_inmachine[")]
    c.check(len(releases) == 19, "ten sorts, five throws, the powder, the liquid, the door and the start: 19 releases",
            str(len(releases)))
    ok, missing = run_e2e.in_order(play, ["cloth_goes_machine=1", "cloth_goes_machine=5", "host: AppLovin_FullAd"])
    c.check(ok, "every cloth in the machine, then the end of the wash", f"missing '{missing}'")
    return c.finish()


if __name__ == "__main__":
    sys.exit(main())
