#!/usr/bin/env bash
# Renders one generator's pictures and puts them on a contact sheet: preview.sh gen_ui [out.png]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
g="$1"; out="${2:-/tmp/preview_$1.png}"
d="$(mktemp -d)"
PYTHONPATH="$here/lib" python3 "$here/generators/$g.py" "$d/svg"
mkdir -p "$d/png"
for f in "$d"/svg/*.svg; do b="$(basename "$f" .svg)"; rsvg-convert -o "$d/png/$b.png" "$f"; done
montage -background '#bbbbbb' -label '%t\n%wx%h' -font DejaVu-Sans -pointsize 11 -geometry '220x220+6+6' "$d"/png/*.png "$out"
echo "$out"
