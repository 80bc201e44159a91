#!/usr/bin/env bash
# Gathers every text a parent reads into po/frandelwickery.pot: the menu entry, the AppStream
# description, the exit dialog, the manual page's synopsis and the browser page's own words;
# then brings each language's .po file up to date with it (msgmerge). Run after changing one of
# those texts.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
data=desktop/data
pot=po/frandelwickery.pot
xgettext --from-code=UTF-8 --package-name=frandelwickery --msgid-bugs-address=developers@frandelwickery.org \
  --add-comments=Translators -o "$pot.desktop" -L Desktop -k -kName -kGenericName -kComment -kKeywords \
  "$data/org.frandelwickery.Frandelwickery.desktop"
xgettext --from-code=UTF-8 -o "$pot.xml" "$data/org.frandelwickery.Frandelwickery.metainfo.xml"
xgettext --from-code=UTF-8 -o "$pot.code" -L C++ -k -ktranslated desktop/ExitDialog.cpp
xgettext --from-code=UTF-8 -o "$pot.man" -L Python po/translated_man.py
xgettext --from-code=UTF-8 -o "$pot.page" -L JavaScript -k -kt web/page.js
sed -i "s/charset=CHARSET/charset=UTF-8/" "$pot".desktop "$pot".xml "$pot".code "$pot".man "$pot".page
msgcat --use-first -o "$pot" "$pot.desktop" "$pot.xml" "$pot.code" "$pot.man" "$pot.page"
rm -f "$pot".desktop "$pot".xml "$pot".code "$pot".man "$pot".page
for lang in $(cat po/LINGUAS); do
  if [ -f "po/$lang.po" ]; then msgmerge -q --update --backup=none "po/$lang.po" "$pot"; fi
done
