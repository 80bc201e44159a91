#!/usr/bin/env bash
# Installs the Debian packages the build, the assets and the tests need.
# Does nothing when they are all present already. With package names as arguments, installs
# those instead (scripts/web.sh and the browser tests name theirs).
set -euo pipefail
PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libpugixml-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev
  libegl1 libgl1-mesa-dri
  librsvg2-bin espeak-ng sox libsox-fmt-all ffmpeg python3
  default-jdk-headless
  clang libclang-rt-14-dev
)
if [ $# -gt 0 ]; then PACKAGES=("$@"); fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
