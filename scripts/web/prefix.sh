#!/usr/bin/env bash
# Builds the libraries of the browser version — SDL2, SDL2_image, SDL2_mixer, zlib and pugixml —
# from Debian's source packages with emscripten, into one static prefix.
# Usage: prefix.sh PREFIX SOURCES
#   PREFIX   where include/, lib/ and lib/pkgconfig/ go (made anew)
#   SOURCES  a folder for the downloaded source packages (kept, reused)
#
# No configure script is run: each library has few sources and SDL brings its own
# configuration for the browser (SDL_config_emscripten.h, no threads), so the sources are
# compiled directly, all cores at once. That keeps a first build to a minute or two, where
# SDL's configure alone runs some 320 checks, each an emcc compile and link.
set -euo pipefail
prefix="$1"
sources="$2"
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=versions.sh
. "$here/versions.sh"
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"

mkdir -p "$sources"
cd "$sources"
# apt-get source needs the deb-src twin of the system's package list.
need_source_list() {
  local list=/etc/apt/sources.list.d/debian-src.sources
  [ -f "$list" ] || [ -f "${list%.sources}.list" ] && return
  grep -rqs -e '^Types:.*deb-src' -e '^deb-src ' /etc/apt/sources.list.d/ /etc/apt/sources.list && return
  echo "web: adding Debian's source package list ($list)"
  local sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$list" >/dev/null
  else
    # the older one-line format: each "deb" line's twin
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | $sudo tee "${list%.sources}.list" >/dev/null
  fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}
for pkg in "${FW_WEB_SOURCES[@]}"; do
  dir="${pkg%%=*}"
  [ -f "$dir.unpacked" ] && continue
  need_source_list
  rm -rf "$dir"
  mkdir "$dir"
  (cd "$dir" && apt-get source -qq "$pkg" >/dev/null 2>&1 || apt-get source "$pkg")
  touch "$dir.unpacked"
done
src() { find "$sources/$1" -mindepth 1 -maxdepth 1 -type d | head -n 1; }
SDL="$(src libsdl2)"
IMAGE="$(src libsdl2-image)"
MIXER="$(src libsdl2-mixer)"
ZLIB="$(src zlib)"
PUGI="$(src pugixml)"

rm -rf "$prefix"
mkdir -p "$prefix/include/SDL2" "$prefix/lib/pkgconfig"
work="$prefix/obj"
mkdir -p "$work"

# library NAME COMPILER FLAGS... -- FILES...: compiles FILES in parallel into lib/libNAME.a
library() {
  local name="$1" cc="$2"; shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  local out="$work/$name"
  mkdir -p "$out"
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'f="$1"; shift; o="$0/$(echo "$f" | tr / _).o"; '"$cc"' "$@" -c "$f" -o "$o" || exit 255' "$out" {} "${flags[@]}" \
    2>"$out.log" || { cat "$out.log" >&2; echo "web: $name failed" >&2; exit 1; }
  emar rcs "$prefix/lib/lib$name.a" "$out"/*.o
}
# The warnings of others' sources are theirs: -w.
CFLAGS=(-O2 -w)

# ---- SDL2: the parts the browser has (WebGL, Web Audio, mouse, touch, keys), no threads
cd "$SDL/src"
sdl_files=(
  *.c atomic/*.c audio/*.c audio/emscripten/*.c audio/dummy/*.c audio/disk/*.c cpuinfo/*.c
  dynapi/*.c events/*.c file/*.c filesystem/emscripten/*.c haptic/*.c haptic/dummy/*.c
  joystick/*.c joystick/emscripten/*.c joystick/virtual/*.c locale/*.c locale/emscripten/*.c
  misc/*.c misc/emscripten/*.c power/*.c power/emscripten/*.c render/*.c render/opengles2/*.c
  render/software/*.c sensor/*.c sensor/dummy/*.c stdlib/*.c thread/*.c thread/generic/*.c
  timer/*.c timer/unix/*.c video/*.c video/emscripten/*.c video/dummy/*.c video/yuv2rgb/*.c
  loadso/dlopen/*.c main/dummy/*.c
)
library SDL2 emcc "${CFLAGS[@]}" -I"$SDL/include" -- "${sdl_files[@]/#/$PWD/}"
cp "$SDL"/include/*.h "$prefix/include/SDL2/"

# ---- SDL2_image: PNG through stb_image, no other format (the other files only say so)
cd "$IMAGE"
image_files=()
for f in IMG*.c; do [ "$f" = IMG_WIC.c ] || image_files+=("$PWD/$f"); done
library SDL2_image emcc "${CFLAGS[@]}" -I"$prefix/include/SDL2" -DLOAD_PNG -DUSE_STBIMAGE -- "${image_files[@]}"
cp SDL_image.h "$prefix/include/SDL2/"

# ---- SDL2_mixer: its own decoders only (wav, dr_mp3, dr_flac, stb_vorbis)
cd "$MIXER"
mixer_files=(src/*.c src/codecs/load_aiff.c src/codecs/load_voc.c src/codecs/mp3utils.c
  src/codecs/music_wav.c src/codecs/music_drmp3.c src/codecs/music_drflac.c src/codecs/music_ogg.c
  src/codecs/music_ogg_stb.c)
library SDL2_mixer emcc "${CFLAGS[@]}" -I"$prefix/include/SDL2" -Iinclude -Isrc -Isrc/codecs -DMUSIC_WAV \
  -DMUSIC_MP3_DRMP3 -DMUSIC_FLAC_DRFLAC -DMUSIC_OGG -DOGG_USE_STB -- "${mixer_files[@]/#/$PWD/}"
cp include/SDL_mixer.h "$prefix/include/SDL2/"

# ---- zlib
cd "$ZLIB"
library z emcc "${CFLAGS[@]}" -DHAVE_UNISTD_H -DHAVE_STDARG_H -- \
  "$PWD"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
cp zlib.h zconf.h "$prefix/include/"

# ---- pugixml
cd "$PUGI"
library pugixml em++ "${CFLAGS[@]}" -- "$PWD/src/pugixml.cpp"
cp src/pugixml.hpp src/pugiconfig.hpp "$prefix/include/"

# ---- pkg-config files, so that the game's CMake finds them as it does Debian's
pc() {
  local name="$1" version="$2" cflags="$3" libs="$4" requires="${5:-}"
  cat >"$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
Name: $name
Description: $name for the browser
Version: $version
Requires: $requires
Cflags: $cflags
Libs: $libs
EOF
}
pc sdl2 "$FW_WEB_SDL_VERSION" "-I$prefix/include/SDL2 -I$prefix/include" "$prefix/lib/libSDL2.a"
pc SDL2_image "$FW_WEB_IMAGE_VERSION" "-I$prefix/include/SDL2" "$prefix/lib/libSDL2_image.a" sdl2
pc SDL2_mixer "$FW_WEB_MIXER_VERSION" "-I$prefix/include/SDL2" "$prefix/lib/libSDL2_mixer.a" sdl2
pc zlib 1.2.13 "-I$prefix/include" "$prefix/lib/libz.a"
pc pugixml 1.13 "-I$prefix/include" "$prefix/lib/libpugixml.a"
rm -rf "$work"
echo "web: libraries built into $prefix"
