#!/usr/bin/env python3
"""Checks the praise voices in the run folder as a child would hear them.

  check_voices.py RUN_DIR            the checks; ends with "N passed, N failed"
  check_voices.py RUN_DIR --table    the recogniser's table (line x run) in Markdown

- Understood: Debian's offline recogniser (pocketsphinx, US English model) hears each clip,
  resampled to 16 kHz mono with 0.3 s of silence around it, as seven runs: the clip itself and
  six imperceptibly altered copies (start shifted by a few milliseconds, speed changed by up to
  2 %), so that a voice that is right only by luck fails. Every run is made twice, by sox and
  by scipy, and the checks hold for each of them on its own. With a grammar of the five lines
  each clip must be heard as its own line in at least 6 of the 7 runs; decoding freely (the
  whole English language model) at least four of the five lines must be heard word for word
  in at least 4 of the 7 runs.
- No click: the first and last 5 ms of sound rise from silence and fall back to it.
- Short and even: each clip lasts at most 1.2 s, peaks at -1 dBFS at most, and the clips'
  loudness (EBU R 128, integrated) is within 1 dB of each other."""
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

from tally import check, db, summary

LINES = {
    "I like it.mp3": "i like it",
    "Cool!.mp3": "cool",
    "Fantastic!.mp3": "fantastic",
    "Perfect.mp3": "perfect",
    "nice.mp3": "nice",
}
# (start shift in ms, speed) of each run; the first is the clip as it is
RUNS = [(0, 1.0), (2, 1.0), (5, 1.0), (8, 1.0), (0, 0.98), (0, 1.02), (4, 1.01)]
MODEL = "/usr/share/pocketsphinx/model/en-us"
GRAMMAR_RUNS_NEEDED = 6
FREE_LINES_NEEDED = 4
FREE_RUNS_NEEDED = 4
MAX_LENGTH = 1.2
MAX_PEAK_DB = -1.0
LOUDNESS_SPREAD_DB = 1.0
RATE = 44100


# ---------------------------------------------------------------- sound
def decode(path, rate=RATE):
    """Mono samples in -1..1 through ffmpeg (which drops the encoder's delay of an MP3)."""
    out = subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-i", path,
                          "-f", "s16le", "-ac", "1", "-ar", str(rate), "-"],
                         stdout=subprocess.PIPE, check=True).stdout
    n = len(out) // 2
    return [v / 32768.0 for v in struct.unpack("<%dh" % n, out[:2 * n])]


def loudness(path):
    """Integrated loudness (LUFS, EBU R 128) as ffmpeg's ebur128 filter measures it."""
    err = subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", path,
                          "-af", "ebur128", "-f", "null", "-"],
                         stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, check=True).stderr
    found = re.findall(r"I:\s+(-?[0-9.]+) LUFS", err.decode("utf-8", "replace"))
    return float(found[-1]) if found else None


SILENCE = 10 ** (-50 / 20)   # below -50 dBFS is silence
EDGE_MS = 5


def edge_profile(s, rate=RATE):
    """The peaks of the five 1 ms slices at the start of the sound (from its first sample
    above silence on) and at its end (backwards from its last), and the first and last
    samples of the file."""
    loud = [i for i, v in enumerate(s) if abs(v) > SILENCE]
    if not loud:
        return None
    ms = rate // 1000
    head = [max(abs(v) for v in s[loud[0] + k * ms:loud[0] + (k + 1) * ms]) for k in range(EDGE_MS)]
    tail = [max(abs(v) for v in s[loud[-1] + 1 - (k + 1) * ms:loud[-1] + 1 - k * ms]) for k in range(EDGE_MS)]
    return head, tail, abs(s[0]), abs(s[-1])


def rises_from_silence(slices):
    """The slices of a faded edge: the first (next to silence) stays below -30 dBFS and
    none is more than twice as loud as the one after it, so the sound swells in; a cut
    into speech (a click) starts at once at its full level."""
    return slices[0] < 10 ** (-30 / 20) and all(
        a <= 2 * b + 10 ** (-40 / 20) for a, b in zip(slices, slices[1:]))


# ---------------------------------------------------------------- recogniser
def scipy_resample(wav, out, shift, speed):
    """The clip at 16 kHz as scipy makes it: the speed changed by Fourier resampling, then a
    polyphase filter from 44.1 to 16 kHz (160/441), with the run's silence around it."""
    import numpy as np
    from scipy.io import wavfile
    from scipy.signal import resample, resample_poly
    rate, x = wavfile.read(wav)
    x = x.astype(np.float64) / 32768.0
    if x.ndim > 1:
        x = x.mean(axis=1)
    if speed != 1.0:
        x = resample(x, int(round(len(x) / speed)))
    y = resample_poly(x, 160, 441) if rate == RATE else resample_poly(x, 16000, rate)
    y = np.concatenate([np.zeros(int(round((0.3 + shift / 1000.0) * 16000))), y, np.zeros(4800)])
    np.clip(np.round(y * 32768.0), -32768, 32767).astype("<i2").tofile(out)


def sox_resample(wav, out, shift, speed):
    """The clip at 16 kHz as sox makes it (its speed effect, then its rate effect)."""
    effects = [] if speed == 1.0 else ["speed", "%g" % speed]
    effects += ["rate", "16000", "pad", "%g" % (0.3 + shift / 1000.0), "0.3"]
    subprocess.run(["sox", "-R", "-V1", wav, "-r", "16000", "-c", "1", "-b", "16",
                    "-e", "signed-integer", "-t", "raw", out] + effects, check=True)


# Every run is heard through both: a verdict that hangs on one resampler's rounding is no verdict.
RESAMPLERS = (("sox", sox_resample), ("scipy", scipy_resample))


def make_runs(clips, work, runs=None):
    """16 kHz mono raw files of every clip and run through each resampler, with 0.3 s of
    silence around; returns {(clip, resampler, run): utterance id}."""
    runs = RUNS if runs is None else runs
    ids = {}
    for c, path in enumerate(clips):
        wav = os.path.join(work, "clip%d.wav" % c)
        subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", path,
                        "-ac", "1", "-c:a", "pcm_s16le", wav], check=True)
        for k, (_, resample) in enumerate(RESAMPLERS):
            for r, (shift, speed) in enumerate(runs):
                uid = "c%dk%dr%d" % (c, k, r)
                resample(wav, os.path.join(work, uid + ".raw"), shift, speed)
                ids[(c, k, r)] = uid
    return ids


def recognise(work, ids, grammar=None):
    """Runs pocketsphinx once over all the utterances; {utterance id: words heard}."""
    ctl = os.path.join(work, "utts.ctl")
    with open(ctl, "w") as f:
        f.write("".join(u + "\n" for u in sorted(ids.values())))
    hyp = os.path.join(work, "grammar.hyp" if grammar else "free.hyp")
    args = ["pocketsphinx_batch", "-adcin", "yes", "-cepdir", work, "-cepext", ".raw", "-ctl", ctl,
            "-hmm", os.path.join(MODEL, "en-us"), "-dict", os.path.join(MODEL, "cmudict-en-us.dict"),
            "-hyp", hyp, "-logfn", os.path.join(work, "sphinx.log")]
    if grammar:
        gram = os.path.join(work, "praise.jsgf")
        with open(gram, "w") as f:
            f.write("#JSGF V1.0;\ngrammar praise;\npublic <praise> = %s;\n" % " | ".join(grammar))
        args += ["-jsgf", gram]
    else:
        args += ["-lm", os.path.join(MODEL, "en-us.lm.bin")]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    heard = {}
    with open(hyp) as f:
        for line in f:
            m = re.match(r"^(.*?)\s*\((\S+)\s+-?\d+\)\s*$", line)
            if m:
                heard[m.group(2)] = m.group(1).strip()
    return heard


def word_errors(ref, hyp):
    """Substitutions, deletions and insertions between two word lists (edit distance)."""
    a, b = ref.split(), hyp.split()
    d = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        prev, d[0] = d[0], i
        for j in range(1, len(b) + 1):
            prev, d[j] = d[j], min(d[j] + 1, d[j - 1] + 1, prev + (a[i - 1] != b[j - 1]))
    return d[len(b)]


def hear(clips, lines):
    """The recogniser's results: {"grammar"|"free": [[[words heard, per run] per resampler]
    per clip]}."""
    work = tempfile.mkdtemp(prefix="voices-")
    try:
        ids = make_runs(clips, work)
        out = {}
        for mode, grammar in (("grammar", lines), ("free", None)):
            heard = recognise(work, ids, grammar)
            out[mode] = [[[heard.get(ids[(c, k, r)], "") for r in range(len(RUNS))]
                          for k in range(len(RESAMPLERS))] for c in range(len(clips))]
        return out
    finally:
        shutil.rmtree(work, ignore_errors=True)


def free_accuracy(lines, free):
    """Word accuracy of free decoding over all runs, as a fraction (may be negative)."""
    words = errors = 0
    for ref, by_resampler in zip(lines, free):
        for runs in by_resampler:
            for h in runs:
                words += len(ref.split())
                errors += word_errors(ref, h)
    return (words - errors) / words


def table(names, lines, heard):
    """The recogniser's table in Markdown: a row per line, decoding and resampler, a column
    per run."""
    cols = ["as is"] + ["%+d ms" % s if v == 1.0 else ("%+g %%" % round((v - 1) * 100) if s == 0 else
                                                       "%+d ms, %+g %%" % (s, round((v - 1) * 100)))
                        for s, v in RUNS[1:]]
    out = ["| line | decoding | resampler | " + " | ".join(cols) + " | right |",
           "|---|---|---|" + "---|" * len(cols) + "---|"]
    for name, ref, g, f in zip(names, lines, heard["grammar"], heard["free"]):
        first = True
        for mode, by_resampler in (("five lines", g), ("free", f)):
            for k, runs in enumerate(by_resampler):
                cells = [("**%s**" % h if h == ref else (h or "(nothing)")) for h in runs]
                right = sum(h == ref for h in runs)
                out.append("| %s | %s | %s | %s | %d/%d |" % (name if first else "", mode if k == 0 else "",
                                                             RESAMPLERS[k][0], " | ".join(cells), right, len(runs)))
                first = False
    out.append("")
    out.append("Free decoding word accuracy over all runs: %.0f %%." % (100 * free_accuracy(lines, heard["free"])))
    return "\n".join(out)


def measures(names, paths):
    """Length, peak, loudness and the edges of each clip, as a Markdown table."""
    out = ["| clip | length | peak | loudness | first 5 ms of sound (peak per ms) | last 5 ms (backwards) |",
           "|---|---|---|---|---|---|"]
    for name, path in zip(names, paths):
        s = decode(path)
        head, tail, _, _ = edge_profile(s)
        out.append("| %s | %.2f s | %.1f dBFS | %.1f LUFS | %s | %s |" % (
            name, len(s) / float(RATE), db(max(abs(v) for v in s)), loudness(path),
            " ".join("%.3f" % v for v in head), " ".join("%.3f" % v for v in tail)))
    return "\n".join(out)


# ---------------------------------------------------------------- checks
def main(argv):
    run = argv[1]
    names = list(LINES)
    paths = [os.path.join(run, n) for n in names]
    lines = [LINES[n] for n in names]
    missing = [p for p in paths if not os.path.exists(p)]
    if not shutil.which("pocketsphinx_batch") or not os.path.isdir(os.path.join(MODEL, "en-us")):
        missing.append("the recogniser (pocketsphinx_batch and %s; scripts/setup.sh installs them)" % MODEL)
    for p in ("ffmpeg", "sox"):
        if not shutil.which(p):
            missing.append(p)
    if missing:
        for m in missing:
            check(False, "%s is missing" % m)
        return summary()
    heard = hear(paths, lines)
    if "--table" in argv:
        print(table(names, lines, heard))
        print()
        print(measures(names, paths))
        return 0
    for k, (resampler, _) in enumerate(RESAMPLERS):
        for name, ref, by_resampler in zip(names, lines, heard["grammar"]):
            runs = by_resampler[k]
            right = sum(h == ref for h in runs)
            check(right >= GRAMMAR_RUNS_NEEDED, "%s is heard as %r among the five lines in %d of %d runs through %s (%s)"
                  % (name, ref, right, len(runs), resampler, "; ".join(runs)))
        understood = []
        for name, ref, by_resampler in zip(names, lines, heard["free"]):
            runs = by_resampler[k]
            right = sum(h == ref for h in runs)
            print("free decoding through %s: %s heard word for word in %d of %d runs (%s)"
                  % (resampler, name, right, len(runs), "; ".join(runs)))
            if right >= FREE_RUNS_NEEDED:
                understood.append(name)
        check(len(understood) >= FREE_LINES_NEEDED, "free decoding through %s understands at least %d of the %d lines (%s)"
              % (resampler, FREE_LINES_NEEDED, len(names), ", ".join(understood) or "none"))
    levels = {}
    for name, path in zip(names, paths):
        s = decode(path)
        dur = len(s) / float(RATE)
        check(0.2 <= dur <= MAX_LENGTH, "%s lasts %.2f s (at most %.1f)" % (name, dur, MAX_LENGTH))
        peak = db(max(abs(v) for v in s))
        check(peak <= MAX_PEAK_DB, "%s peaks at %.2f dBFS (at most %g)" % (name, peak, MAX_PEAK_DB))
        prof = edge_profile(s)
        if not check(prof is not None, "%s holds sound" % name):
            continue
        head, tail, first, last = prof
        check(first < SILENCE and last < SILENCE, "%s begins and ends in silence (%.4f, %.4f)" % (name, first, last))
        check(rises_from_silence(head), "%s rises from silence over its first 5 ms (peaks per ms: %s)"
              % (name, " ".join("%.3f" % v for v in head)))
        check(rises_from_silence(tail), "%s falls to silence over its last 5 ms (peaks per ms, backwards: %s)"
              % (name, " ".join("%.3f" % v for v in tail)))
        levels[name] = loudness(path)
        check(levels[name] is not None, "%s has a measurable loudness" % name)
    known = [v for v in levels.values() if v is not None]
    if known:
        check(max(known) - min(known) <= LOUDNESS_SPREAD_DB, "the voices' loudness is within %g dB (%s)"
              % (LOUDNESS_SPREAD_DB, ", ".join("%s %.1f LUFS" % (n, v) for n, v in levels.items() if v is not None)))
    return summary()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
