#!/usr/bin/env python3
"""Writes the manual page's synopsis in one language, from that language's catalogue.

    translated_man.py CATALOGUE.mo VERSION OUT.6

The page names the game, gives its synopsis and a short description, and points to the English
page for the options and keys.
"""
import gettext
import sys


def main():
    catalogue, version, out = sys.argv[1:]
    with open(catalogue, "rb") as f:
        _ = gettext.GNUTranslations(f).gettext
    lines = [
        f'.TH FRANDELWICKERY 6 "" "Frandelwickery {version}" "Games"',
        ".SH " + _("NAME"),
        "frandelwickery \\- " + _("a laundry game for small children"),
        ".SH " + _("SYNOPSIS"),
        ".B frandelwickery",
        ".RI [ " + _("options") + " ]",
        ".SH " + _("DESCRIPTION"),
        _("Wash, dry and iron the laundry: a game for small children"),
        ".PP",
        _("The options, the keys and where the game keeps the child's progress and photos are "
          "described in the English manual page: LC_ALL=C man frandelwickery"),
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(line.replace("\n", " ") for line in lines) + "\n")


if __name__ == "__main__":
    sys.exit(main())
