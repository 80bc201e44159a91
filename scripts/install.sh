#!/usr/bin/env bash
# Installs the game for one user or for everyone, or takes it away again, or makes a Debian
# package of it.
#
#     scripts/install.sh [PREFIX]              build and install into PREFIX (default ~/.local):
#                                              the program in PREFIX/bin, its files in
#                                              PREFIX/share/frandelwickery/assets, a menu entry,
#                                              icons and a manual page
#     scripts/install.sh --uninstall [PREFIX]  remove what the line above installed (the
#                                              child's progress in
#                                              ~/.local/share/frandelwickery/progress and the
#                                              album stay; see the README)
#     scripts/install.sh --deb                 build build/frandelwickery_VERSION_ARCH.deb, to
#                                              install with: sudo apt-get install ./build/frandelwickery_*.deb
#
# Uses the same build folder as scripts/play.sh (build/, a Release build without the tests);
# FW_BUILT=DIR installs what is already built in DIR instead, without building.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${FW_BUILT:-$here/build}"
app_id=org.frandelwickery.Frandelwickery

build_game() {
  [ -z "${FW_BUILT:-}" ] || return 0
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

# The game's files of an older installation, which kept them straight in share/frandelwickery/
# beside the child's progress: removed by name, so that the progress stays.
remove_older_layout() {
  local share="$1/share/frandelwickery" name
  [ -d "$share" ] || return 0
  grep -v '^#' "$here/assets/manifest.txt" | sed '/^[[:space:]]*$/d' | while IFS= read -r name; do
    rm -f "$share/$name"
  done
}

# The menu entry's Exec= names the program by its full path when PREFIX/bin is not on the
# PATH yet (~/.local/bin is only added at the next login): a menu hides an entry whose program
# it cannot find.
point_menu_at_program() {
  local prefix="$1" entry="$1/share/applications/$app_id.desktop" found
  found="$(command -v frandelwickery || true)"
  if [ "$found" != "$prefix/bin/frandelwickery" ]; then
    local program="$prefix/bin/frandelwickery"
    # A path with spaces is quoted, as the menu entry's format asks.
    case "$program" in *[[:space:]]*) program="\"$program\"" ;; esac
    sed -i "s|^Exec=frandelwickery|Exec=$program|" "$entry"
    echo "The menu entry starts $prefix/bin/frandelwickery: $prefix/bin is not on your PATH yet"
    echo "(it usually is after you log out and in again; then 'frandelwickery' starts it in a terminal too)."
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
    rm -rf "$prefix/lib/frandelwickery" "$prefix/share/frandelwickery/assets" "$prefix/share/doc/frandelwickery"
    rm -f "$prefix"/share/locale/*/LC_MESSAGES/frandelwickery.mo "$prefix"/share/man/*/man6/frandelwickery.6.gz
    remove_older_layout "$prefix"
    rmdir "$prefix/share/frandelwickery" 2>/dev/null || true
    refresh_menus "$prefix"
    echo "Frandelwickery is removed from $prefix; the child's progress and photos are kept"
    echo "(frandelwickery --reset, before uninstalling, removes them too)."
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
    remove_older_layout "$prefix"
    cmake --install "$build" --prefix "$prefix" --strip >/dev/null
    point_menu_at_program "$prefix"
    refresh_menus "$prefix"
    echo "Frandelwickery is installed in $prefix: start it from the menu (Education or Games),"
    echo "or run $prefix/bin/frandelwickery"
    ;;
esac
