#!/usr/bin/env python3
"""Loudness of a sound as a listener hears it, in LUFS, for clips of any length.

  loudness.py FILE.wav            prints the loudness in LUFS
  loudness.py FILE.wav --gain T   prints the gain in dB that brings it to T LUFS

The measure is the gated loudness of ITU-R BS.1770 (EBU R 128's integrated loudness): the
samples are K-weighted (a high shelf of +4 dB above 1.5 kHz and a high-pass at 38 Hz), their
power is taken over blocks of 400 ms overlapping by three quarters, the blocks under -70 LUFS
are dropped and then those more than 10 LU under the mean of the rest. A clip shorter than
400 ms has blocks as long as the clip itself, so a tap of 0.11 s is measured by the power of
its 0.11 s of sound rather than read as silence; on clips of 400 ms and longer the measure is
the standard one.
The module is imported by the asset checks as well (measure)."""
import sys

import numpy as np
from scipy.signal import lfilter

BLOCK = 0.4
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0


def k_weighting(rate):
    """The two biquads of K-weighting at this sample rate, from their analogue definitions
    (BS.1770-4's coefficients at 48 kHz are these at that rate)."""
    # stage 1: high shelf
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = np.tan(np.pi * f0 / rate)
    vh = 10 ** (gain / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf_b = [(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0]
    shelf_a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    # stage 2: high-pass
    f0, q = 38.13547087602444, 0.5003270373238773
    k = np.tan(np.pi * f0 / rate)
    a0 = 1.0 + k / q + k * k
    hp_b = [1.0, -2.0, 1.0]
    hp_a = [1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0]
    return (shelf_b, shelf_a), (hp_b, hp_a)


def measure(samples, rate):
    """Gated loudness in LUFS of samples shaped (frames, channels) or (frames,), in -1..1;
    -inf for silence."""
    x = np.asarray(samples, dtype=np.float64)
    if x.ndim == 1:
        x = x[:, None]
    if len(x) == 0:
        return float("-inf")
    (b1, a1), (b2, a2) = k_weighting(rate)
    y = lfilter(b2, a2, lfilter(b1, a1, x, axis=0), axis=0)
    power = y * y
    block = min(int(round(BLOCK * rate)), len(x))
    step = max(1, block // 4)
    # the mean power of each block, per channel, through a running sum
    csum = np.vstack([np.zeros((1, x.shape[1])), np.cumsum(power, axis=0)])
    starts = np.arange(0, len(x) - block + 1, step)
    z = (csum[starts + block] - csum[starts]) / block
    energy = z.sum(axis=1)  # every channel weighs 1 (mono and stereo alike)
    with np.errstate(divide="ignore"):
        lk = -0.691 + 10 * np.log10(energy)
    kept = energy[lk > ABSOLUTE_GATE]
    if len(kept) == 0:
        return float("-inf")
    relative = -0.691 + 10 * np.log10(kept.mean()) + RELATIVE_GATE
    kept = energy[lk > max(ABSOLUTE_GATE, relative)]
    return float(-0.691 + 10 * np.log10(kept.mean()))


def read_wav(path):
    """(samples (frames, channels) in -1..1, rate) of a 16-bit or float WAV file."""
    from scipy.io import wavfile
    rate, data = wavfile.read(path)
    if data.dtype == np.int16:
        data = data / 32768.0
    elif data.dtype == np.int32:
        data = data / 2147483648.0
    return np.asarray(data, dtype=np.float64), rate


def main(argv):
    samples, rate = read_wav(argv[1])
    lufs = measure(samples, rate)
    if len(argv) > 3 and argv[2] == "--gain":
        print("%.2f" % (float(argv[3]) - lufs))
    else:
        print("%.2f" % lufs)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
