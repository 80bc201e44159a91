#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in a window. Options are passed on to
# the program (see `frandelwickery --help`).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
bash "$here/scripts/setup.sh"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFW_BUILD_TESTS=OFF -DFW_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target frandelwickery assets
exec "$build/run/frandelwickery" "$@"
