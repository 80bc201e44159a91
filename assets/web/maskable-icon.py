#!/usr/bin/env python3
"""The game's icon as a maskable one, for home screens that cut icons to their own shape: the
icon's own drawing shrunk into the middle 72 %, on the sky colour to every edge.

    maskable-icon.py ICON.svg OUT.svg
"""
import re
import sys

SKY = "#8ED8F8"


def main():
    source, out = sys.argv[1:]
    with open(source) as f:
        text = f.read()
    opening = re.search(r"<svg\b[^>]*>", text)
    width, height = (float(re.search(fr'\b{a}="([\d.]+)"', opening.group(0)).group(1)) for a in ("width", "height"))
    body = text[opening.end():text.rindex("</svg>")]
    scale = 0.72
    dx, dy = width * (1 - scale) / 2, height * (1 - scale) / 2
    with open(out, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:g}" height="{height:g}" '
                f'viewBox="0 0 {width:g} {height:g}">\n'
                f'<rect width="{width:g}" height="{height:g}" fill="{SKY}"/>\n'
                f'<g transform="translate({dx:g} {dy:g}) scale({scale:g})">{body}</g>\n</svg>\n')


if __name__ == "__main__":
    sys.exit(main())
