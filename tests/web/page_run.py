"""Every check of a page run starts the same way: a script beside this file plays the page in
puppeteer and leaves result.json and its log in a fresh work folder, which the checks then read.
"""
import json
import os
import shutil
import subprocess
import sys
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import run_e2e  # noqa: E402

PageRun = namedtuple("PageRun", "checks work result log")


def play(usage, script, name, log=None):
    """Reads SITE and WORK_DIR from the command line, plays `script` on SITE into WORK_DIR made
    afresh and returns the checks named `name`, WORK_DIR, the script's result and the lines of
    the log file `log` in WORK_DIR (none without one). Returns None, with `usage` printed, when
    the command line does not name the two folders."""
    if len(sys.argv) != 3:
        print(usage)
        return None
    site, work = (os.path.abspath(a) for a in sys.argv[1:])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    done = subprocess.run(["node", os.path.join(HERE, script), site, work], capture_output=True, text=True,
                          timeout=600)
    sys.stdout.write(done.stdout + done.stderr)
    checks = run_e2e.Checks(name)
    with open(os.path.join(work, "result.json")) as f:
        result = json.load(f)
    lines = []
    if log:
        with open(os.path.join(work, log)) as f:
            lines = f.read().splitlines()
    return PageRun(checks, work, result, lines)
