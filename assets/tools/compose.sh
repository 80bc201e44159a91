#!/usr/bin/env bash
# compose.sh RUN_DIR SCENE... : renders composed screens to /tmp/scene_SCENE.png
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
run="$1"; shift
for s in "$@"; do
  python3 "$here/compose.py" "$run" "$s" "/tmp/scene_$s.svg"
  rsvg-convert -o "/tmp/scene_$s.png" "/tmp/scene_$s.svg"
done
