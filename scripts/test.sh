#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer, UndefinedBehaviorSanitizer (with
# the float-to-integer checks) and leak detection, and runs every test.
# Usage: scripts/test.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-test}"
bash "$here/scripts/setup.sh" --test
# The browser version, tested in headless Chromium, Firefox ESR and WebKitGTK beside the rest:
# its page, the three browsers, and puppeteer-core from npm (the node that emscripten brings
# may come without npm).
bash "$here/scripts/web.sh" build "$here/build-web"
bash "$here/scripts/setup.sh" chromium firefox-esr webkit2gtk-driver xvfb xauth
command -v npm >/dev/null || bash "$here/scripts/setup.sh" npm
(cd "$here/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
# float-cast-overflow: GCC's undefined-behaviour sanitizer leaves float-to-integer overflow out.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFW_SANITIZE=address,undefined,float-cast-overflow \
  -DFW_WERROR="$werror" -DFW_BUILD_BENCH=OFF -DFW_WEB_SITE="$here/build-web/site" >/dev/null
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
# Mesa's shader-cache writer thread can still run at exit, where LeakSanitizer's check then
# crashes trying to stop it; the tests have no use for the cache.
export MESA_SHADER_CACHE_DISABLE=true
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
