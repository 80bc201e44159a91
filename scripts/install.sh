#!/usr/bin/env bash
# Installs the game for one user or for everyone, or takes it away again, or makes a Debian
# package of it.
#
#     scripts/install.sh [PREFIX]              build and install into PREFIX (default ~/.local):
#                                              the program in PREFIX/bin, its files in
#                                              PREFIX/share/frandelwickery, a menu entry, icons
#                                              and a manual page
#     scripts/install.sh --uninstall [PREFIX]  remove what the line above installed (the
#                                              player's progress stays; see the README)
#     scripts/install.sh --deb                 build build/frandelwickery_VERSION_ARCH.deb, to
#                                              install with: sudo apt-get install ./build/frandelwickery_*.deb
#
# Uses the same build folder as scripts/play.sh (build/, a Release build without the tests).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
app_id=org.frandelwickery.Frandelwickery

build_game() {
  bash "$here/scripts/setup.sh"
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DFW_BUILD_TESTS=OFF -DFW_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target frandelwickery assets install_files
}

# Menus and icon themes read their caches; refreshed where the tools are there.
refresh_menus() {
  local share="$1/share"
  if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$share/applications" || true; fi
  if command -v gtk-update-icon-cache >/dev/null && [ -f "$share/icons/hicolor/index.theme" ]; then
    gtk-update-icon-cache -q -t "$share/icons/hicolor" || true
  fi
}

case "${1:-}" in
  --uninstall)
    prefix="${2:-$HOME/.local}"
    rm -f "$prefix/bin/frandelwickery" \
          "$prefix/share/applications/$app_id.desktop" \
          "$prefix/share/metainfo/$app_id.metainfo.xml" \
          "$prefix/share/man/man6/frandelwickery.6.gz" \
          "$prefix"/share/icons/hicolor/*/apps/"$app_id".png \
          "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg"
    rm -rf "$prefix/lib/frandelwickery" "$prefix/share/frandelwickery" "$prefix/share/doc/frandelwickery"
    refresh_menus "$prefix"
    echo "Frandelwickery is removed from $prefix."
    ;;
  --deb)
    build_game
    (cd "$build" && cpack -G DEB >/dev/null)
    ls "$build"/frandelwickery_*.deb
    ;;
  -*)
    echo "usage: $0 [PREFIX] | --uninstall [PREFIX] | --deb" >&2
    exit 2
    ;;
  *)
    prefix="${1:-$HOME/.local}"
    build_game
    cmake --install "$build" --prefix "$prefix" --strip >/dev/null
    refresh_menus "$prefix"
    echo "Frandelwickery is installed in $prefix: start it from the menu (Education or Games),"
    echo "or run $prefix/bin/frandelwickery"
    ;;
esac
