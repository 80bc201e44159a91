#!/usr/bin/env python3
"""Turns a seamless loop round so that its file starts and ends at a zero crossing.

  seam.py IN.wav OUT.wav

The loop's last sample runs into its first, so any point of it can be its start. The start
chosen is the rising zero crossing nearest to the quietest 20 ms of the loop's first second:
the first sample of the file is the first one at or above zero there and the last is the one
before it, below zero, so the step from silence into the loop and out of it at its end is as
small as the loop allows, and looped the file still runs on without a seam."""
import sys

import numpy as np
from scipy.io import wavfile

WINDOW = 0.02
SEARCH = 1.0


def seam_point(x, rate):
    """The index of the rising zero crossing where the loop is to start."""
    mono = x if x.ndim == 1 else x.mean(axis=1)
    win = max(1, int(WINDOW * rate))
    span = min(len(mono), int(SEARCH * rate))
    power = np.convolve(mono[:span + win] ** 2, np.ones(win) / win, mode="valid")[:span]
    quiet = int(np.argmin(power)) + win // 2
    rising = np.nonzero((mono[:-1] < 0) & (mono[1:] >= 0))[0] + 1
    if len(rising) == 0:
        return 0
    return int(rising[np.argmin(np.abs(rising - quiet))])


def main(argv):
    rate, x = wavfile.read(argv[1])
    at = seam_point(x.astype(np.float64), rate)
    wavfile.write(argv[2], rate, np.concatenate([x[at:], x[:at]]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
