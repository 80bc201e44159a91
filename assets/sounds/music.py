#!/usr/bin/env python3
"""The background music: a gentle pentatonic tune on a soft bell-like tone over a warm
chord pad and a quiet bass, 12 bars at 96 beats a minute (30 s). It is rendered twice in a
row into one WAV (mono, 22050 Hz); the recipe adds reverb and keeps the second period, so
every note's tail (and the reverb's) runs on into the start of the loop. The last bar dies
away, so that the recipe's short fades at both ends fall on near silence.
Usage: music.py OUT.wav"""
import array
import math
import random
import sys
import wave

RATE = 22050
BPM = 96
BEAT = 60.0 / BPM
BARS = 12
PERIOD = BARS * 4 * BEAT

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(n):
    """'C4' style note name to Hz."""
    name, octave = n[:-1], int(n[-1])
    semis = NOTE[name[0]] + (1 if "#" in name else 0) + 12 * (octave - 4) - 9
    return 440.0 * 2 ** (semis / 12.0)


# chords of the 12 bars: I vi IV V, I vi IV V, IV V I I (C major)
CHORDS = [["C3", "E3", "G3"], ["A2", "C3", "E3"], ["F2", "A2", "C3"], ["G2", "B2", "D3"],
          ["C3", "E3", "G3"], ["A2", "C3", "E3"], ["F2", "A2", "C3"], ["G2", "B2", "D3"],
          ["F2", "A2", "C3"], ["G2", "B2", "D3"], ["C3", "E3", "G3"], ["C3", "E3", "G3"]]
ROOTS = ["C2", "A1", "F1", "G1", "C2", "A1", "F1", "G1", "F1", "G1", "C2", "C2"]
SCALE = ["C4", "D4", "E4", "G4", "A4", "C5", "D5", "E5", "G5", "A5"]

# the tune: per bar, (beat offset, length in beats, scale step); a call-and-answer shape
# that ends every four bars on a chord tone
TUNE = [
    [(0, 1, 2), (1, 0.5, 3), (1.5, 0.5, 4), (2, 1.5, 5), (3.5, 0.5, 4)],
    [(0, 1, 4), (1, 1, 2), (2, 2, 0)],
    [(0, 0.5, 0), (0.5, 0.5, 1), (1, 1, 2), (2, 1, 4), (3, 1, 5)],
    [(0, 1.5, 4), (1.5, 0.5, 3), (2, 2, 1)],
    [(0, 1, 5), (1, 0.5, 6), (1.5, 0.5, 7), (2, 1.5, 8), (3.5, 0.5, 7)],
    [(0, 1, 7), (1, 1, 5), (2, 2, 4)],
    [(0, 0.5, 2), (0.5, 0.5, 3), (1, 1, 4), (2, 1, 5), (3, 1, 7)],
    [(0, 1.5, 6), (1.5, 0.5, 5), (2, 2, 4)],
    [(0, 1, 5), (1, 1, 4), (2, 1, 2), (3, 1, 4)],
    [(0, 1, 3), (1, 1, 4), (2, 2, 6)],
    [(0, 1, 7), (1, 0.5, 5), (1.5, 0.5, 4), (2, 1, 2), (3, 1, 1)],
    [(0, 2, 0), (2, 1, 2)],
]
LEAD = 0.06     # the loop point lies this long before the first downbeat


def add(buf, start, samples):
    i0 = int(start * RATE)
    n = len(buf)
    for k, v in enumerate(samples):
        buf[(i0 + k) % n] += v


def bell(f, length, amp):
    """A soft mallet tone: sine with a quiet octave and twelfth, gentle attack, long decay."""
    n = int(length * RATE)
    out = []
    w = 2 * math.pi * f / RATE
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.012) * math.exp(-t * 2.6)
        out.append(amp * env * (math.sin(w * i) + 0.22 * math.sin(2 * w * i)
                                + 0.06 * math.sin(3 * w * i) * math.exp(-t * 6)))
    return out


def pad(f, length, amp):
    """A warm pad voice: two slightly detuned triangles, slow swell and release."""
    n = int(length * RATE)
    out = []
    ph1 = ph2 = 0.0
    d1 = f / RATE
    d2 = f * 1.004 / RATE
    rel = 0.6
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.5) * (1.0 if t < length - rel else max(0.0, (length - t) / rel))
        tri1 = 4 * abs(ph1 - 0.5) - 1
        tri2 = 4 * abs(ph2 - 0.5) - 1
        out.append(amp * env * 0.5 * (tri1 + tri2))
        ph1 = (ph1 + d1) % 1.0
        ph2 = (ph2 + d2) % 1.0
    return out


def bass(f, length, amp):
    n = int(length * RATE)
    w = 2 * math.pi * f / RATE
    return [amp * min(1.0, (i / RATE) / 0.02) * math.exp(-(i / RATE) * 1.8) * math.sin(w * i)
            for i in range(n)]


def main(path):
    rnd = random.Random(7)
    buf = [0.0] * int(PERIOD * RATE)
    bar_len = 4 * BEAT
    for b in range(BARS):
        t0 = LEAD + b * bar_len
        last = b == BARS - 1
        # the last bar lets everything die away before the loop point, so that the loop's
        # faded edges fall where the music is quiet anyway
        for note in CHORDS[b]:
            add(buf, t0, pad(freq(note), bar_len - 0.3 if last else bar_len + 0.5, 0.045))
        add(buf, t0, bass(freq(ROOTS[b]) * 2, 2 * BEAT + 0.6, 0.16))
        if not last:
            add(buf, t0 + 2 * BEAT, bass(freq(ROOTS[b]) * 2, 2 * BEAT + 0.6, 0.12))
        for off, length, step in TUNE[b]:
            amp = 0.2 + 0.03 * rnd.random()
            add(buf, t0 + off * BEAT, bell(freq(SCALE[step]), length * BEAT + 1.2, amp))
        # a quiet sparkle an octave up on the off-beats of every other bar
        if b % 2 == 1:
            for k in (0.5, 2.5):
                add(buf, t0 + k * BEAT, bell(freq(SCALE[min(9, TUNE[b][0][2] + 5)]), 0.8, 0.035))
    peak = max(abs(v) for v in buf) or 1.0
    data = array.array("h", (int(32767 * 0.8 * v / peak) for v in buf + buf))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


if __name__ == "__main__":
    main(sys.argv[1])
