#!/usr/bin/env python3
"""Hears the game's own output through a whole play, as a child in front of it would.

  check_mix.py PROGRAM RUN_DIR SCRIPT            the checks; ends with "N passed, N failed"
  check_mix.py PROGRAM RUN_DIR SCRIPT --table    the tables of the praises and of the sounds
  ... --keep DIR                                 keeps the recording (mix.wav) and the praises

The program plays SCRIPT headless and heard (--sound), its sound going to SDL's disk driver,
which writes the mix to a file; every frame waits for the sound before it, so each sound starts
in the file at its frame. Every praise voice is found in the recording by its waveform, and for
each of them:

- the recogniser (pocketsphinx with a grammar of the five lines, as the voice test) hears the
  stretch of the mix around it, as seven runs (shifted by a few ms, the speed changed by up to
  2 %) through each of two resamplers, sox and scipy: it must be heard as its own line in at
  least 13 of the 14 runs;
- the intelligibility of the voice in the mix against the voice alone (STOI) is at least 0.9.

The whole recording never reaches full scale, every screen with a reward has its praises heard,
and every sound file is as loud as the plan of assets/README.md says (the table shows each one
and the steps at the edges of the loops)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np
from scipy.io import wavfile
from scipy.signal import fftconvolve

import check_voices
import plan
from stoi import stoi
from tally import check, summary

RATE = 44100
CHANNELS = 2
RUNS_RIGHT_NEEDED = 13
STOI_NEEDED = 0.9
FOUND = 0.6          # a voice is found where its waveform correlates this well with the mix
CONTEXT = 0.05       # seconds of the mix heard before and after each praise
# The screens whose rewards speak, as the script's marks name them, and their praises in a play.
SCREENS = {"washing": 2, "drying": 10, "ironing": 5}
LOOPS = ("Cream_playing.mp3", "Laundry_BG.mp3")


# ---------------------------------------------------------------- the play
def record(program, run_dir, script, work):
    """Plays the script heard into the disk driver; the mix as (frames, 2) floats."""
    raw = os.path.join(work, "mix.raw")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw, SDL_DISKAUDIODELAY="0")
    data = os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    done = subprocess.run([program, "--headless", "--sound", "--script", script, "--data-dir", data,
                           "--log", os.path.join(work, "play.log")], env=env, cwd=run_dir,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)
    if done.returncode != 0:
        raise RuntimeError("the play failed (%d): %s" % (done.returncode, done.stderr.decode(errors="replace")[-2000:]))
    x = np.fromfile(raw, dtype="<i2")
    return x[:len(x) // CHANNELS * CHANNELS].reshape(-1, CHANNELS)


def marks(script):
    """[(seconds, name)] of the script's "# mark S NAME" lines."""
    out = []
    with open(script, encoding="utf-8-sig") as f:
        for line in f:
            m = re.match(r"^#\s*mark\s+([0-9.]+)\s+(\S+)", line)
            if m:
                out.append((float(m.group(1)), m.group(2)))
    return out


# The marks where the script goes on to another screen.
SCREEN_MARKS = ("title", "washing", "drying", "ironing", "levels-open", "end")


def screen_at(seconds, screen_marks):
    """The screen the script's marks say is showing at `seconds`."""
    name = ""
    for t, n in screen_marks:
        if t <= seconds and n in SCREEN_MARKS:
            name = n
    return name


# ---------------------------------------------------------------- finding the praises
def find_praises(mono, clips):
    """[(start sample, clip name, correlation)] of every voice in the mix: where a clip's
    waveform matches the mix (normalised by the mix's own energy there), best first, none
    overlapping another."""
    energy = np.concatenate([[0.0], np.cumsum(mono * mono)])
    found = []
    for name, clip in clips.items():
        corr = fftconvolve(mono, clip[::-1], mode="valid")
        local = np.sqrt(np.maximum(energy[len(clip):] - energy[:-len(clip)], 1e-12))
        ncc = corr / (local * np.linalg.norm(clip))
        at = np.nonzero(ncc > FOUND)[0]
        while len(at):
            window = at[at < at[0] + len(clip)]
            best = int(window[np.argmax(ncc[window])])
            found.append((best, name, float(ncc[best])))
            at = at[at >= at[0] + len(clip)]
    found.sort(key=lambda f: -f[2])
    kept = []
    for f in found:
        if all(abs(f[0] - k[0]) > len(clips[f[1]]) // 2 for k in kept):
            kept.append(f)
    return sorted(kept)


def fit(clip, stretch):
    """The clip scaled to how loud it is in this stretch of the mix (least squares)."""
    return clip * (np.dot(clip, stretch) / np.dot(clip, clip))


def db(power):
    return 10 * np.log10(max(power, 1e-20))


def hear_praises(mono, praises, clips, work):
    """For each praise: (words heard per run, the number right, STOI, voice against the rest in dB)."""
    pad = int(CONTEXT * RATE)
    paths, results = [], []
    for i, (start, name, _) in enumerate(praises):
        clip = clips[name]
        a, b = max(0, start - pad), min(len(mono), start + len(clip) + pad)
        stretch = mono[a:b].copy()
        ramp = int(0.01 * RATE)
        stretch[:ramp] *= np.linspace(0, 1, ramp)
        stretch[-ramp:] *= np.linspace(1, 0, ramp)
        path = os.path.join(work, "praise%02d.wav" % i)
        wavfile.write(path, RATE, np.clip(np.round(stretch * 32768), -32768, 32767).astype(np.int16))
        paths.append(path)
        here = mono[start:start + len(clip)]
        voice = fit(clip, here)
        rest = here - voice
        results.append({"stoi": stoi(voice, here, RATE),
                        "voice_db": db(np.mean(voice ** 2)) - db(np.mean(rest ** 2))})
    lines = list(check_voices.LINES.values())
    ids = check_voices.make_runs(paths, work)
    heard = check_voices.recognise(work, ids, lines)
    for c, (start, name, _) in enumerate(praises):
        ref = check_voices.LINES[name]
        runs = [heard.get(ids[(c, k, r)], "") for k in range(len(check_voices.RESAMPLERS))
                for r in range(len(check_voices.RUNS))]
        results[c]["runs"] = runs
        results[c]["right"] = sum(h == ref for h in runs)
    return results


# ---------------------------------------------------------------- tables
def praise_table(praises, results, screen_marks):
    out = ["| time | screen | line | heard right | heard instead | STOI | voice over the rest |",
           "|---|---|---|---|---|---|---|"]
    for (start, name, _), r in zip(praises, results):
        ref = check_voices.LINES[name]
        wrong = sorted(set(h or "(nothing)" for h in r["runs"] if h != ref))
        out.append("| %.2f s | %s | %s | %d/%d | %s | %.3f | %+.1f dB |" % (
            start / RATE, screen_at(start / RATE, screen_marks), name, r["right"], len(r["runs"]),
            ", ".join(wrong) or "-", r["stoi"], r["voice_db"]))
    return "\n".join(out)


def sounds_table(run_dir, planned):
    out = ["| file | planned | measured | peak | first sample | last sample | step round the loop |",
           "|---|---|---|---|---|---|---|"]
    for name in sorted(planned, key=lambda n: (-planned[n], n)):
        x = plan.samples(os.path.join(run_dir, name))
        mono = x.mean(axis=1)
        edges = "| %.4f | %.4f | %.4f" % (mono[0], mono[-1], abs(mono[0] - mono[-1])) if name in LOOPS else "| | |"
        out.append("| %s | %g LUFS | %.1f LUFS | %.1f dBFS %s |" % (
            name, planned[name], plan.loudness.measure(x, RATE), 20 * np.log10(np.abs(x).max()), edges))
    return "\n".join(out)


# ---------------------------------------------------------------- checks
def main(argv):
    program, run_dir, script = os.path.abspath(argv[1]), os.path.abspath(argv[2]), os.path.abspath(argv[3])
    keep = argv[argv.index("--keep") + 1] if "--keep" in argv else None
    missing = [p for p in ("ffmpeg", "sox", "pocketsphinx_batch") if not shutil.which(p)]
    for m in missing:
        check(False, "%s is missing" % m)
    if missing:
        return summary()
    work = keep or tempfile.mkdtemp(prefix="mix-")
    os.makedirs(work, exist_ok=True)
    try:
        mix = record(program, run_dir, script, work) / 32768.0
        if keep:
            wavfile.write(os.path.join(work, "mix.wav"), RATE, (mix * 32768).astype(np.int16))
        mono = mix.mean(axis=1)
        clips = {n: plan.samples(os.path.join(run_dir, n))[:, 0] for n in check_voices.LINES}
        praises = find_praises(mono, clips)
        screen_marks = [m for m in marks(script)]
        results = hear_praises(mono, praises, clips, work) if praises else []
        planned = plan.planned()
        if "--table" in argv:
            print(praise_table(praises, results, screen_marks))
            print()
            print(sounds_table(run_dir, planned))
            return 0
        print(praise_table(praises, results, screen_marks))
        check(len(mix) / RATE > 60, "the play was recorded (%.1f s)" % (len(mix) / RATE))
        full = int(np.count_nonzero(np.abs(mix) >= 32767 / 32768.0))
        check(full == 0, "the mix never reaches full scale (%d samples do)" % full)
        for screen, count in SCREENS.items():
            here = [p for p in praises if screen_at(p[0] / RATE, screen_marks) == screen]
            check(len(here) == count, "the %s screen's %d praises are found in the mix (%d found)"
                  % (screen, count, len(here)))
        for (start, name, _), r in zip(praises, results):
            where = "%s at %.2f s (%s)" % (name, start / RATE, screen_at(start / RATE, screen_marks))
            check(r["right"] >= RUNS_RIGHT_NEEDED, "%s is heard right in %d of %d runs (at least %d): %s"
                  % (where, r["right"], len(r["runs"]), RUNS_RIGHT_NEEDED, "; ".join(r["runs"])))
            check(r["stoi"] >= STOI_NEEDED, "%s is intelligible in the mix (STOI %.3f, at least %g)"
                  % (where, r["stoi"], STOI_NEEDED))
        for name, lufs in planned.items():
            got = plan.measured(os.path.join(run_dir, name))
            check(abs(got - lufs) <= plan.TOLERANCE_LU, "%s is as loud as planned (%.1f LUFS, planned %g)"
                  % (name, got, lufs))
        return summary()
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
