"""The loudness plan of the sounds, as assets/README.md writes it, and the measure it is held
to (assets/sounds/loudness.py, the one the sounds are made with)."""
import os
import re
import subprocess
import sys

import numpy as np

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
sys.path.insert(0, os.path.join(ASSETS, "sounds"))
import loudness  # noqa: E402  (assets/sounds/loudness.py)

TOLERANCE_LU = 1.0


def planned(readme=os.path.join(ASSETS, "README.md")):
    """{file name: planned loudness in LUFS} from the table of the loudness plan."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    table = text[text.index("### Loudness plan"):]
    plan = {}
    for line in table.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 3 or not cells[0].startswith("`"):
            continue
        m = re.match(r"^(-?[0-9.]+) LUFS$", cells[2])
        if not m:
            continue
        for name in re.findall(r"`([^`]+)`", cells[0]):
            plan[name] = float(m.group(1))
        if line.strip() == "":
            break
    return plan


def samples(path, rate=44100):
    """The file's samples as (frames, channels) floats in -1..1, through ffmpeg."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                            "stream=channels", "-of", "csv=p=0", path],
                           stdout=subprocess.PIPE, check=True).stdout.decode().strip()
    channels = int(probe.split(",")[0] or 1)
    out = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", path, "-f", "s16le",
                          "-ac", str(channels), "-ar", str(rate), "-"],
                         stdout=subprocess.PIPE, check=True).stdout
    x = np.frombuffer(out[:len(out) // 2 * 2], dtype="<i2").astype(np.float64) / 32768.0
    return x.reshape(-1, channels)


def measured(path, rate=44100):
    """The loudness in LUFS of a built sound file."""
    return loudness.measure(samples(path, rate), rate)
