# The scripts that make the README's pictures source this file with their own arguments; it is
# not run by itself. It sets `here` (the source tree) and `build` (the first argument, by default
# build-figures), builds the program there when it is missing, and has SDL draw off screen with
# no sound card.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build-figures}"

if [ ! -x "$build/run/frandelwickery" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j "$(nproc)" --target frandelwickery >/dev/null
fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
