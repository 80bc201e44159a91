#!/usr/bin/env bash
# The game in a web browser. Usage:
#   scripts/web.sh [--port N]   builds the page and serves it on 127.0.0.1 (default port 8020)
#   scripts/web.sh build [DIR]  builds it only, into DIR (default build-web); the page is DIR/site
# Installs what it needs with apt (emscripten, and the asset tools of scripts/setup.sh). The
# libraries of the page (SDL2, SDL2_image, SDL2_mixer, zlib, pugixml) are built once from
# Debian's source packages into a prefix kept under ${XDG_CACHE_HOME:-~/.cache}/frandelwickery,
# named after their versions, emscripten's and the recipe's, so later runs reuse it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
command="serve"
build="$here/build-web"
port=8020
while [ $# -gt 0 ]; do
  case "$1" in
    build) command="build"; [ $# -gt 1 ] && { build="$2"; shift; } ;;
    --port) port="$2"; shift ;;
    *) echo "web.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

bash "$here/scripts/setup.sh"
bash "$here/scripts/setup.sh" emscripten node-acorn dpkg-dev
export NODE_PATH=/usr/share/nodejs

# ---- the kept prefix
key="$( { emcc --version | head -n 1; cat "$here/scripts/web/versions.sh" "$here/scripts/web/prefix.sh"; } | sha256sum | cut -c1-16)"
cache="${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/frandelwickery"
prefix="$cache/web-prefix-$key"
if [ ! -f "$prefix/lib/pkgconfig/sdl2.pc" ]; then
  echo "web: building the page's libraries into $prefix (once)"
  rm -rf "$prefix.new"
  bash "$here/scripts/web/prefix.sh" "$prefix.new" "$cache/web-sources"
  # the .pc files name the prefix: written for its final place
  sed -i "s|$prefix.new|$prefix|g" "$prefix.new"/lib/pkgconfig/*.pc
  rm -rf "$prefix"
  mv "$prefix.new" "$prefix"
  # prefixes of other versions or recipes are of no more use
  find "$cache" -maxdepth 1 -name 'web-prefix-*' ! -name "web-prefix-$key" -exec rm -rf {} +
fi

# ---- the page
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""
# CMake keeps what it found of a prefix: a build folder made with another one starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "FW_WEB_PREFIX:PATH=$prefix" "$build/CMakeCache.txt"; then
  rm -f "$build/CMakeCache.txt"
fi
emcmake cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFW_BUILD_TESTS=OFF -DFW_BUILD_BENCH=OFF \
  -DFW_WEB_PREFIX:PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$build" -j "$(nproc)" --target web_site minimal_sdl_web replay_web
echo "web: the page is in $build/site (any static web host can serve that folder)"
[ "$command" = "build" ] && exit 0

echo "web: open http://127.0.0.1:$port/ in a browser (Ctrl-C stops the server)"
exec python3 "$here/scripts/web/serve.py" "$build/site" "$port"
