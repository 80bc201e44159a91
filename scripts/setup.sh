#!/usr/bin/env bash
# Installs the Debian packages the game needs: to build and play it, and with --test also to
# build and run its tests. Does nothing when they are all present already.
#
#     scripts/setup.sh            what playing needs (scripts/play.sh, scripts/install.sh)
#     scripts/setup.sh --test     that and what the tests need (scripts/test.sh)
#     scripts/setup.sh PACKAGE... those packages (scripts/web.sh and the browser tests name theirs)
set -euo pipefail

# Building the game and its pictures and sounds, and running it.
PLAY_PACKAGES=(
  build-essential
  cmake
  pkg-config
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-mixer-dev
  libavformat-dev
  libavcodec-dev
  libswresample-dev
  libavutil-dev
  libpugixml-dev
  zlib1g-dev
  libegl1
  libgl1-mesa-dri
  librsvg2-bin
  flite
  sox
  libsox-fmt-all
  python3-numpy
  python3-scipy
  ffmpeg
  gettext
  python3
)
# The tests, the benchmarks, the bridge test's Java, the fuzzer, the desktop checks (a
# window on a virtual screen, the menu entry, the AppStream file and the Debian package), and
# the speech recogniser that hears the praise voices.
TEST_PACKAGES=(
  git
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  default-jdk-headless
  clang
  libclang-rt-14-dev
  xvfb
  xauth
  xdotool
  openbox
  wmctrl
  x11-apps
  x11-utils
  desktop-file-utils
  appstream
  lintian
  pocketsphinx
  pocketsphinx-en-us
)

packages=("${PLAY_PACKAGES[@]}")
case "${1:-}" in
  --test) packages+=("${TEST_PACKAGES[@]}") ;;
  "") ;;
  -*) echo "usage: $0 [--test | PACKAGE...]" >&2; exit 2 ;;
  *) packages=("$@") ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt=($SUDO apt-get -o DPkg::Lock::Timeout=600)
install_missing() { "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" </dev/null; }
# The package lists are read again only when they are over an hour old, or when an install from
# them fails: the scripts call this one several times in a run.
# (The folder changes when they are fetched; the lists keep the archive's own times.)
fresh_lists="$(find /var/lib/apt/lists -maxdepth 0 -mmin -60 2>/dev/null || true)"
[ -n "$(ls /var/lib/apt/lists/*_Packages* 2>/dev/null)" ] || fresh_lists=""
if [ -z "$fresh_lists" ]; then "${apt[@]}" update -qq; fi
if ! install_missing; then
  "${apt[@]}" update -qq
  install_missing
fi
