#!/usr/bin/env bash
# Puts together the page's assets. Usage: pack-assets.sh RUN_DIR MANIFEST OUT_DIR
# Every file of the manifest is taken from the run folder; AAC sounds (.m4a) are made MP3s
# and WAV sounds Ogg Vorbis (which keeps a loop without a gap), each under its own name, which
# SDL_mixer reads by their contents.
set -euo pipefail
run="$1"
manifest="$2"
out="$3"
rm -rf "$out"
mkdir -p "$out"
grep -v '^#' "$manifest" | sed '/^[[:space:]]*$/d' | while IFS= read -r name; do
  case "$name" in
    *.m4a) "${FFMPEG:-ffmpeg}" -nostdin -loglevel error -i "$run/$name" -codec:a libmp3lame -q:a 5 -f mp3 "$out/$name" ;;
    *.wav) "${FFMPEG:-ffmpeg}" -nostdin -loglevel error -i "$run/$name" -codec:a libvorbis -q:a 4 -f ogg "$out/$name" ;;
    *) cp "$run/$name" "$out/$name" ;;
  esac
done
touch "$out.stamp"
