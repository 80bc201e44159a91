#!/usr/bin/env python3
"""The whole washing played with keys in the browser version (keys_play.mjs): every cloth
sorted and thrown, powder and liquid poured, the wash run to its end.

    run_keys_play.py SITE WORK_DIR
"""
import json
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import run_e2e  # noqa: E402


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    site, work = (os.path.abspath(a) for a in sys.argv[1:])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    done = subprocess.run(["node", os.path.join(HERE, "keys_play.mjs"), site, work], capture_output=True, text=True,
                          timeout=600)
    sys.stdout.write(done.stdout + done.stderr)
    c = run_e2e.Checks("keys play")
    with open(os.path.join(work, "result.json")) as f:
        result = json.load(f)
    with open(os.path.join(work, "keys_play.log")) as f:
        log = f.read().splitlines()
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
