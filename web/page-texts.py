#!/usr/bin/env python3
"""Writes the page's own words in every language of the game: page-texts.js, which sets
window.fwTexts to {"de": {"Album": "Album", ...}, ...}. The words are those the page asks for by
t('...') in page.js and in WebPage.cpp; their translations come from the catalogues msgfmt made
of po/*.po, one LANG.mo for each language. A word not yet translated is left out (the page says
it in English).

    page-texts.py OUT PAGE_SOURCE... -- LANG=CATALOGUE.mo...
"""
import gettext
import json
import re
import sys

ASKED = re.compile(r"""\bt\('((?:[^'\\]|\\.)*)'""")


def main():
    args = sys.argv[1:]
    out, rest = args[0], args[1:]
    split = rest.index("--")
    sources, catalogues = rest[:split], rest[split + 1:]
    words = set()
    for source in sources:
        with open(source, encoding="utf-8") as f:
            words.update(m.replace("\\'", "'") for m in ASKED.findall(f.read()))
    texts = {}
    for entry in catalogues:
        lang, mo = entry.split("=", 1)
        with open(mo, "rb") as f:
            catalogue = gettext.GNUTranslations(f)._catalog
        texts[lang] = {w: catalogue[w] for w in sorted(words) if catalogue.get(w)}
    with open(out, "w", encoding="utf-8") as f:
        f.write("// The page's own words in each language of the game, made from po/ at build time.\n")
        f.write("window.fwTexts = " + json.dumps(texts, ensure_ascii=False, indent=1, sort_keys=True) + ";\n")


if __name__ == "__main__":
    main()
