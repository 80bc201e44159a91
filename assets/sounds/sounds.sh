#!/usr/bin/env bash
# Recipes of every sound of the game. Usage: sounds.sh "NAME" OUTPUT WORKDIR
# Voices come from flite, effects from sox synthesis, the music from music.py (plain Python
# synthesis) finished with sox; ffmpeg encodes each to the container its name says.
# Every file gets short fades at both ends (no clicks) and is brought to a common loudness.
set -euo pipefail
name="$1"
out="$2"
work="$3/$(printf '%s' "$name" | tr -c 'A-Za-z0-9' '_')"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
R=44100
PY="${FW_PYTHON:-python3}"
S() { sox -R -q -V1 "$@"; }

# ends IN OUT FADE_IN FADE_OUT: fades at both ends (alone in its own sox run, since fade
# needs to know the length of what it is given)
ends() { S "$1" "$2" fade q "$(awk -v a="$3" 'BEGIN{print (a < 0.006 ? 0.006 : a)}')" -0 "$4"; }

# A soft sine ping: ping OUT FREQ LENGTH
ping() {
  S -n -r $R -c 1 "$1" synth "$3" sine "$2" sine "$(awk -v f="$2" 'BEGIN{print f*2.01}')" \
    remix 1v0.8,2v0.2 fade q 0.004 "$3" "$(awk -v l="$3" 'BEGIN{print l*0.95}')" gain -3
}

# loudness IN OUT LUFS: brings the loudness (the gated loudness of EBU R 128, measured by
# loudness.py, which also measures clips shorter than its 400 ms blocks) to LUFS, never letting a
# peak pass -1.5 dBFS (MP3 encoding lifts peaks by a few tenths of a dB). The targets of every
# sound are the plan in assets/README.md.
loudness() {
  local gain pk
  gain="$("$PY" "$here/loudness.py" "$1" --gain "$3")"
  pk="$(sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')"
  gain="$(awk -v g="$gain" -v p="$pk" 'BEGIN { if (p + g > -1.5) g = -1.5 - p; printf "%.2f", g }')"
  S "$1" "$2" gain "$gain"
}

# seam IN OUT: turns a loop round so that it starts at a rising zero crossing next to the
# quietest moment of its first second, and ends on the sample just before that crossing: played
# from the start it rises from nothing, stopped at its end it falls to nothing, and looped its
# last sample still runs into its first.
seam() {
  "$PY" "$here/seam.py" "$1" "$2"
}

# speech IN: the times of the first and last samples louder than -45 dBFS (the synthesiser's
# pauses hold a faint noise below -55 dBFS)
speech() {
  sox "$1" -t dat - | awk 'NR > 2 && ($2 > 0.0056 || $2 < -0.0056) { if (f == "") f = $1; l = $1 }
    END { print f, l }'
}

voice() {
  # A praise line: flite's slt voice (a clear US English woman's voice), its pitch raised in
  # the synthesiser to a child's (about 260 Hz, its rise and fall in the voice's own
  # proportion: a spread of 41 Hz; shifting the recording would move the formants too and
  # blur the words), at its own speed, dry (reverb and EQ make words harder to catch).
  # Cut 30 ms before the first sound and 40 ms after the last, so that soft edges such as
  # the /f/ of "Fantastic" stay whole; the fades fall on that near-silence, before the
  # padding, so the first and last sounds swell in and die away without a click.
  flite -voice slt --setf int_f0_target_mean=260 --setf int_f0_target_stddev=41 -t "$1" -o v.wav
  S v.wav -r $R -c 1 v1.wav highpass 60
  read -r first last <<<"$(speech v1.wav)"
  S v1.wav v2.wav trim "$(awk -v f="$first" 'BEGIN { f -= 0.03; print (f < 0 ? 0 : f) }')" \
    "=$(awk -v l="$last" 'BEGIN { print l + 0.04 }')"
  # Further effects for this line alone, if any (see "Cool!.mp3").
  if [ $# -gt 1 ]; then S v2.wav v2c.wav "${@:2}"; else cp v2.wav v2c.wav; fi
  ends v2c.wav v3.wav 0.02 0.03
  S v3.wav v4.wav pad 0.01 0.01
  loudness v4.wav final.wav -17
}

case "$name" in
  "I like it.mp3")   voice "I like it!" ;;
  # "Cool" begins with a soft /k/, 20 dB under its vowel, that music covers before it covers
  # the vowel (heard in the game's mix as "perfect" or "I like it"): a gentle compression lifts
  # the word's soft sounds towards its vowel, 10 dB up at -55 dB, 5 dB up at -25 dB, 10 dB down
  # at full scale (attack 2 ms, release 50 ms), and the loudness is brought back afterwards.
  # The other lines are clearer without it ("Perfect" loses its /p/ to it).
  "Cool!.mp3")       voice "Cool!" compand 0.002,0.05 -70,-70,-55,-45,-40,-30,-25,-20,0,-10 ;;
  "Fantastic!.mp3")  voice "Fantastic!" ;;
  "Perfect.mp3")     voice "Perfect!" ;;
  "nice.mp3")        voice "Nice!" ;;

  "Tap sound.mp3")
    # a soft wooden tap: a falling sine with a quick decay and a faint click of noise
    S -n -r $R -c 1 a.wav synth 0.11 sine 900-520 fade q 0.002 0.11 0.1
    S -n -r $R -c 1 b.wav synth 0.11 pinknoise lowpass 3000 fade q 0.001 0.02 0.019 pad 0 0.09 gain -14
    S -m a.wav b.wav m.wav
    ends m.wav t.wav 0.002 0.03
    loudness t.wav final.wav -26 ;;

  "Button_press.m4a")
    # a friendly bubble pop: a short rising sine with a soft body
    S -n -r $R -c 1 a.wav synth 0.09 sine 380-980 fade q 0.003 0.09 0.07
    S -n -r $R -c 1 b.wav synth 0.12 sine 1960 fade q 0.002 0.12 0.11 gain -16
    S -m a.wav b.wav m.wav
    S m.wav h.wav highpass 150
    ends h.wav t.wav 0.002 0.03
    loudness t.wav final.wav -26 ;;

  "camera_Click.wav")
    # shutter: two soft clicks and a gentle whirr between them
    S -n -r $R -c 1 c1.wav synth 0.025 whitenoise bandpass 2500 1.5q fade q 0.001 0.025 0.022
    S -n -r $R -c 1 c2.wav synth 0.035 whitenoise bandpass 1800 1.5q fade q 0.001 0.035 0.03
    S -n -r $R -c 1 th.wav synth 0.05 sine 180-90 fade q 0.002 0.05 0.045 gain -6
    S -n -r $R -c 1 wh.wav synth 0.09 pinknoise bandpass 900 2q fade q 0.02 0.09 0.05 gain -12
    S c1.wav wh.wav c2.wav seq.wav
    S -m seq.wav th.wav m.wav
    S m.wav p.wav pad 0 0.05
    ends p.wav t.wav 0.002 0.03
    loudness t.wav final.wav -25 ;;

  "spa_glitter.mp3")
    # sparkle: a cascade of high pentatonic pings with a little shimmer. On the washing screen
    # it starts on the very sample a praise starts on, so it lies above the words: the pings
    # run from 4.2 to 9.4 kHz and everything under 4 kHz, where the voice's formants and most
    # of its consonants are, is filtered away.
    i=0
    args=()
    for f in 4186 4699 5274 6272 7040 8372 9397 8372 7040 8372; do
      ping "p$i.wav" "$f" 0.5
      S "p$i.wav" "q$i.wav" pad "$(awk -v i=$i 'BEGIN{print i*0.065}')" 0 gain -4
      args+=("q$i.wav")
      i=$((i + 1))
    done
    S -m "${args[@]}" m.wav
    S m.wav p.wav pad 0 0.6
    S p.wav r.wav reverb 50 50 80 sinc 4000
    ends r.wav t.wav 0.003 0.4
    loudness t.wav final.wav -26 ;;

  "Particle_sound.mp3")
    # whoosh up into a bright chord
    S -n -r $R -c 1 w.wav synth 0.45 pinknoise sinc 600-4000 fade q 0.2 0.45 0.2 gain -10
    ping c1.wav 1046.5 0.7
    ping c2.wav 1318.5 0.7
    ping c3.wav 1568 0.7
    S c1.wav c1p.wav pad 0.3 0
    S c2.wav c2p.wav pad 0.36 0
    S c3.wav c3p.wav pad 0.42 0
    S -m w.wav c1p.wav c2p.wav c3p.wav m.wav
    S m.wav p.wav pad 0 0.5
    S p.wav r.wav reverb 40 50 60
    ends r.wav t.wav 0.005 0.3
    loudness t.wav final.wav -24 ;;

  "Cream_playing.mp3")
    # the machine washing: water sloshing and a soft motor hum, 4 s that loop seamlessly.
    # 4.5 s are made; the last 0.5 s are cross-faded into the first 0.5 s, so the end
    # runs on into the start; the sloshing tremolo has 5 whole periods in the 4 s.
    S -n -r $R -c 1 n.wav synth 4.5 brownnoise synth 4.5 pinknoise mix \
      lowpass 1400 highpass 90 gain -6
    S -n -r $R -c 1 hum.wav synth 4.5 sine 98 sine 196 remix 1v0.7,2v0.3 gain -24
    S -m n.wav hum.wav raw.wav
    S raw.wav head.wav trim 0 0.5 fade t 0.5
    S raw.wav tail.wav trim 4.0 0.5 fade t 0 0.5 0.5
    S raw.wav body.wav trim 0.5 3.5
    S -m -v 1 head.wav -v 1 tail.wav x.wav
    S x.wav body.wav loop.wav
    S loop.wav t.wav tremolo 1.25 55
    seam t.wav s.wav
    loudness s.wav final.wav -28 ;;

  "Stopwatch1.wav")
    # tick-tock of the clock while its hand turns (3 s), then a soft bell when it is done
    S -n -r $R -c 1 tick.wav synth 0.03 whitenoise bandpass 3200 4q fade q 0.001 0.03 0.027 pad 0 0.22
    S -n -r $R -c 1 tock.wav synth 0.03 whitenoise bandpass 2200 4q fade q 0.001 0.03 0.027 pad 0 0.22
    S tick.wav tock.wav unit.wav
    S unit.wav ticks.wav repeat 5
    S -n -r $R -c 1 ding.wav synth 1.5 sine 1318.5 sine 2637 remix 1v0.8,2v0.2 \
      fade q 0.003 1.5 1.45 gain -8
    S ticks.wav ding.wav seq.wav
    ends seq.wav t.wav 0.002 0.05
    loudness t.wav final.wav -27 ;;

  "Laundry_BG.mp3")
    # music.py renders two periods of a loop whose note tails already wrap round; the
    # reverb is added to both and the second period kept, so the reverb wraps round too
    python3 "$here/music.py" music.wav
    half="$(awk -v d="$(soxi -D music.wav)" 'BEGIN{printf "%.6f", d/2}')"
    S music.wav -r $R -c 2 t.wav reverb 35 50 70 50 0 -3
    S t.wav t2.wav trim "$half" "$half"
    ends t2.wav t3.wav 0.03 0.03
    loudness t3.wav final.wav -27 ;;

  *) echo "sounds.sh: no recipe for '$name'" >&2; exit 1 ;;
esac

case "$out" in
  *.mp3) ffmpeg -nostdin -loglevel error -y -i final.wav -c:a libmp3lame -q:a 2 "$out" ;;
  *.m4a) ffmpeg -nostdin -loglevel error -y -i final.wav -c:a aac -b:a 128k "$out" ;;
  *.wav) ffmpeg -nostdin -loglevel error -y -i final.wav -c:a pcm_s16le "$out" ;;
  *) echo "sounds.sh: unknown container of '$out'" >&2; exit 1 ;;
esac
[ -n "${KEEP_SOUND_WORK:-}" ] || rm -rf "$work"
