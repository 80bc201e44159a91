#!/usr/bin/env python3
"""Pictures of the menu screens: title screen background and title, level selection
background and the three activity cards, the five more-games cards, the loading picture
(four frames) and the bird (five wing beats). Usage: gen_menu.py OUTDIR | --list"""
import math
import random

from svgkit import (Svg, OUT, WHITE, BLUES, REDS, GRASS, WOOD, WALL, MACHINE, PANEL, CHROME,
                    YELLOW, GREEN, BUTTON, RED_MARK, SKY_DAY, hi, sh, mix, rect, circle, ellipse,
                    path, poly, smooth, rounded_poly, star_points, letters, text_width, run)
from parts import (cloth, deco_star, deco_dots, deco_heart, deco_stripes, deco_flowers, filled,
                   tube, sparkle, heart_d, face)

TITLE_COLORS = ["#EB3B5A", "#F2994A", "#FFD93D", "#5CC96B", "#2F80ED", "#7B9CFF", "#FF7A8A"]


def bubbles(s, rnd, n, area, rmin, rmax, opacity=0.6):
    x0, y0, x1, y1 = area
    for i in range(n):
        x, y, r = rnd.uniform(x0, x1), rnd.uniform(y0, y1), rnd.uniform(rmin, rmax)
        s.add(circle(x, y, r).replace("/>", ' fill="white" fill-opacity="%.2f" stroke="white" '
                                      'stroke-width="4" stroke-opacity="0.9"/>' % (opacity * .4)))
        s.add(circle(x - r * .35, y - r * .35, r * .22).replace("/>", ' fill="white"/>'))


def sky_garden(s, hills=True):
    sky = s.lingrad([(0, SKY_DAY[0]), (1, SKY_DAY[1])])
    s.add('<rect width="%d" height="%d" fill="%s"/>' % (s.w, s.h, sky))
    if hills:
        s.add(path("M0 560 Q230 470 470 540 T1024 520 V768 H0 Z").replace(
            "/>", ' fill="#A8E6A1" %s/>' % s.stroke_attrs()))
        s.add(path("M0 640 Q300 580 600 630 T1024 610 V768 H0 Z").replace(
            "/>", ' fill="%s" %s/>' % (GRASS, s.stroke_attrs())))


def main_bg():
    s = Svg(1024, 768)
    sky_garden(s)
    rnd = random.Random(2)
    # a clothes line across, with a few clothes on both sides of the play button
    s.add('<path d="M-10 330 Q512 372 1034 330" fill="none" stroke="%s" stroke-width="9"/>' % OUT)
    s.add('<path d="M-10 330 Q512 372 1034 330" fill="none" stroke="white" stroke-width="3"/>')
    items = [(40, "tshirt", BLUES[0], deco_star()), (150, "shorts", REDS[2], None),
             (240, "dress", REDS[1], deco_dots()), (790, "jumper", BLUES[1], deco_stripes()),
             (890, "skirt", REDS[0], deco_flowers()), (960, "tshirt", BLUES[4], deco_heart())]
    for x, kind, col, deco in items:
        y = 330 + 42 * (1 - ((x - 512) / 512.0) ** 2)
        cloth(s, kind, x - 40, y - 4, 80, 90, col, deco, seed=x)
        for px in (x - 24, x + 24):
            s.add(rect(px - 5, y - 16, 10, 26, 4).replace("/>", ' fill="#F2C94C" %s/>' % s.stroke_attrs(3)))
    bubbles(s, rnd, 22, (0, 20, 1024, 560), 8, 26)
    # flowers
    for i in range(14):
        x, y = rnd.uniform(20, 1000), rnd.uniform(660, 750)
        c = rnd.choice(["#FF7A8A", "#FFD93D", "#FFFFFF", "#7B9CFF"])
        for k in range(5):
            a = k * 2 * math.pi / 5
            s.add(circle(x + 8 * math.cos(a), y + 8 * math.sin(a), 7).replace("/>", ' fill="%s" %s/>' % (c, s.stroke_attrs(3))))
        s.add(circle(x, y, 6).replace("/>", ' fill="#F2994A" %s/>' % s.stroke_attrs(3)))
    return s


def title():
    word = "Frandelwickery"
    W, H = 900, 230
    size = 118 * 800 / text_width(word, 118, 2)
    s = Svg(W, H)
    w = text_width(word, size, 2)
    x0 = (W - w) / 2
    base = 158
    # a soft cloud behind the word
    d = smooth([(30, 150), (60, 70), (200, 40), (450, 28), (700, 40), (850, 70), (875, 150),
                (800, 200), (450, 212), (100, 200)], t=.6)
    s.add(path(d).replace("/>", ' fill="white" fill-opacity="0.85" %s/>' % s.stroke_attrs()))
    for k, (d, cx) in enumerate(letters(word, x0, base, size, 2)):
        dy = -8 * math.sin(k * .9)
        rot = 4 * math.sin(k * 1.3)
        col = TITLE_COLORS[k % len(TITLE_COLORS)]
        tr = 'transform="translate(0 %g) rotate(%g %g %g)"' % (dy, rot, cx, base - 40)
        s.add('<path d="%s" fill="%s" stroke="%s" stroke-width="20" stroke-linejoin="round" '
              'paint-order="stroke" %s/>' % (d, col, OUT, tr))
        s.add('<path d="%s" fill="none" stroke="white" stroke-width="4" stroke-opacity="0.35" '
              'transform="translate(-2 %g) rotate(%g %g %g)"/>' % (d, dy - 3, rot, cx, base - 40))
    for x, y, r in ((40, 40, 16), (860, 36, 14), (870, 190, 10), (24, 180, 10)):
        sparkle(s, x, y, r, YELLOW)
    return s


def level_bg():
    s = Svg(1024, 768)
    g = s.lingrad([(0, "#BDEBFF"), (1, "#FFF4D6")])
    s.add('<rect width="1024" height="768" fill="%s"/>' % g)
    rnd = random.Random(5)
    bubbles(s, rnd, 30, (0, 0, 1024, 768), 10, 34)
    s.add(path("M0 700 Q256 660 512 700 T1024 700 V768 H0 Z").replace(
        "/>", ' fill="#A8E6A1" %s/>' % s.stroke_attrs()))
    return s


def card(s, color):
    s.add(rect(8, 16, s.w - 14, s.h - 20, 34).replace("/>", ' fill="%s" opacity="0.25"/>' % OUT))
    s.shape(rect(4, 6, s.w - 14, s.h - 20, 34), color, hl=6, sd=10)
    s.add(rect(20, 22, s.w - 46, s.h - 52, 22).replace("/>", ' fill="white" fill-opacity="0.9" %s/>' % s.stroke_attrs(4)))


def wash_view():
    s = Svg(360, 260)
    card(s, "#56CCF2")
    # a little machine
    s.shape(rect(110, 38, 140, 170, 22), MACHINE)
    s.add(rect(122, 50, 116, 28, 10).replace("/>", ' fill="%s" %s/>' % (PANEL, s.stroke_attrs(4))))
    s.add(circle(210, 64, 8).replace("/>", ' fill="%s" %s/>' % (GREEN, s.stroke_attrs(3))))
    s.add(circle(180, 140, 46).replace("/>", ' fill="%s" %s/>' % (CHROME, s.stroke_attrs())))
    s.add(circle(180, 140, 34).replace("/>", ' fill="#7FC8F0" %s/>' % s.stroke_attrs(4)))
    cloth(s, "tshirt", 158, 124, 44, 36, BLUES[0], line=3)
    rnd = random.Random(1)
    bubbles(s, rnd, 7, (40, 40, 320, 200), 6, 16, .8)
    return s


def dry_view():
    s = Svg(360, 260)
    card(s, "#7ED957")
    s.add(circle(290, 62, 26).replace("/>", ' fill="#FFD93D" %s/>' % s.stroke_attrs(4)))
    s.add('<path d="M24 80 Q180 104 336 80" fill="none" stroke="%s" stroke-width="8"/>' % OUT)
    for x, kind, col in ((70, "tshirt", BLUES[1]), (150, "trousers", BLUES[2]), (230, "dress", REDS[0])):
        y = 80 + 24 * (1 - ((x - 180) / 156.0) ** 2)
        cloth(s, kind, x - 32, y - 2, 64, 80 if kind != "trousers" else 96, col, line=4, seed=x)
        s.add(rect(x - 26, y - 14, 9, 22, 3).replace("/>", ' fill="#F2C94C" %s/>' % s.stroke_attrs(3)))
        s.add(rect(x + 17, y - 14, 9, 22, 3).replace("/>", ' fill="#F2C94C" %s/>' % s.stroke_attrs(3)))
    s.add('<rect x="20" y="196" width="306" height="22" fill="%s"/>' % GRASS)
    return s


def ironing_view():
    s = Svg(360, 260)
    card(s, "#FF9EAA")
    s.stroke("M110 170 L220 220 M220 170 L110 220", width=14)
    s.stroke("M110 170 L220 220 M220 170 L110 220", color=CHROME, width=6)
    s.shape(path("M40 160 C44 128 100 124 130 124 L320 124 L320 170 L130 170 C100 170 44 168 40 160 Z"), "#7B9CFF")
    cloth(s, "tshirt", 120, 92, 110, 62, REDS[0], deco_star(), line=4, state="smooth")
    s.add(path("M210 110 Q220 70 250 66 L300 66 L300 110 Z").replace("/>", ' fill="#FF7A8A" %s/>' % s.stroke_attrs(4)))
    s.add(path("M200 118 L300 118 L300 104 L214 104 Z").replace("/>", ' fill="%s" %s/>' % (CHROME, s.stroke_attrs(4))))
    s.stroke("M232 68 Q236 44 256 44 L290 44 L296 66", width=14)
    s.stroke("M232 68 Q236 44 256 44 L290 44 L296 66", color="#FF7A8A", width=6)
    for x, y in ((180, 60), (160, 40), (196, 34)):
        s.add(circle(x, y, 8).replace("/>", ' fill="white" %s/>' % s.stroke_attrs(3)))
    return s


# ---------------------------------------------------------------- more games
def game(k):
    def make():
        s = Svg(240, 200)
        colors = ["#FFD93D", "#FF9EAA", "#7ED957", "#B07BFF", "#56CCF2"]
        card(s, colors[k - 1])
        cx, cy = 113, 92
        if k == 1:      # bath time: a duck in the tub
            s.shape(path("M40 110 H190 Q186 160 150 164 H80 Q44 160 40 110 Z"), WHITE)
            s.shape(circle(112, 84, 20), YELLOW)
            s.shape(ellipse(104, 110, 34, 18), YELLOW)
            s.add(path("M128 84 L146 88 L128 94 Z").replace("/>", ' fill="#F2994A" %s/>' % s.stroke_attrs(3)))
            s.add(circle(116, 80, 3.5).replace("/>", ' fill="%s"/>' % OUT))
            rnd = random.Random(3)
            bubbles(s, rnd, 8, (40, 40, 200, 110), 5, 12, .9)
        elif k == 2:    # baking: a cupcake
            s.shape(path("M70 110 L160 110 L148 160 L82 160 Z"), "#FF7A8A")
            s.shape(path(smooth([(62, 112), (70, 80), (100, 62), (130, 60), (160, 80), (168, 112)], closed=True)), "#FFF4D6")
            s.shape(circle(115, 52, 11), RED_MARK)
            for x in (90, 112, 134):
                s.stroke("M%g 118 L%g 154" % (x, x - 2), width=4)
        elif k == 3:    # garden: a flower
            s.stroke("M115 160 Q110 130 115 100", color=GREEN, width=10)
            for i in range(6):
                a = i * math.pi / 3
                s.shape(ellipse(115 + 24 * math.cos(a), 80 + 24 * math.sin(a), 15, 15), "#FF7A8A")
            s.shape(circle(115, 80, 15), YELLOW)
            s.shape(path("M60 164 H170 L160 140 H70 Z"), "#C97A45")
        elif k == 4:    # dress up: a dress on a hanger
            s.stroke("M115 36 Q128 36 126 46 L115 54", width=5)
            s.stroke("M70 70 L115 54 L160 70", width=6)
            cloth(s, "dress", 72, 58, 86, 104, "#FFD93D", deco_heart(RED_MARK), line=4)
        else:           # car wash: a car and bubbles
            s.shape(path(rounded_poly([(50, 128), (62, 96), (92, 80), (140, 80), (164, 100), (186, 110), (186, 140), (50, 140)], 14)), RED_MARK)
            s.add(path(rounded_poly([(96, 88), (136, 88), (152, 104), (84, 104)], 5)).replace("/>", ' fill="#BFE9FF" %s/>' % s.stroke_attrs(4)))
            for x in (82, 158):
                s.add(circle(x, 142, 15).replace("/>", ' fill="%s" %s/>' % (OUT, s.stroke_attrs(3))))
                s.add(circle(x, 142, 6).replace("/>", ' fill="%s"/>' % CHROME))
            rnd = random.Random(8)
            bubbles(s, rnd, 9, (40, 36, 200, 90), 5, 13, .9)
        return s
    return make


# ---------------------------------------------------------------- loading and birds
def loading(k):
    """The loading picture: a little machine whose drum turns a quarter a frame, the word
    and three dots that light up one after another."""
    def make():
        W, H = 480, 170
        s = Svg(W, H)
        s.add(rect(10, 22, W - 16, H - 30, 64).replace("/>", ' fill="%s" opacity="0.25"/>' % OUT))
        s.shape(rect(6, 12, W - 16, H - 30, 64), WHITE, dark="#DCE8F5")
        # machine
        s.shape(rect(30, 32, 96, 110, 18), MACHINE, dark="#D5DEEA")
        s.add(rect(40, 42, 76, 18, 7).replace("/>", ' fill="%s" %s/>' % (PANEL, s.stroke_attrs(4))))
        s.add(circle(78, 100, 32).replace("/>", ' fill="%s" %s/>' % (CHROME, s.stroke_attrs(4))))
        s.add(circle(78, 100, 23).replace("/>", ' fill="#7FC8F0" %s/>' % s.stroke_attrs(4)))
        s.group("rotate(%g 78 100)" % (90 * (k - 1)))
        s.add(path("M78 100 L78 78 A22 22 0 0 1 100 100 Z").replace("/>", ' fill="%s"/>' % BLUES[0]))
        s.add(path("M78 100 L78 122 A22 22 0 0 1 56 100 Z").replace("/>", ' fill="%s"/>' % REDS[0]))
        s.add(circle(66, 92, 4).replace("/>", ' fill="white"/>'))
        s.end()
        size = 54
        x = 140
        for j, (d, cx) in enumerate(letters("Loading", x, 112, size)):
            s.add('<path d="%s" fill="%s" stroke="%s" stroke-width="11" stroke-linejoin="round" '
                  'paint-order="stroke"/>' % (d, TITLE_COLORS[j % len(TITLE_COLORS)], OUT))
        for j in range(3):
            lit = j < k if k < 4 else True
            r = 9 if lit else 6
            s.add(circle(140 + text_width("Loading", size) + 22 + j * 24, 104 - (6 if j == k - 1 else 0), r).replace(
                "/>", ' fill="%s" %s/>' % (YELLOW if lit else "#DCE5F0", s.stroke_attrs(4))))
        return s
    return make


def bird(k):
    """A round little bird flying to the right; the wing goes up, level, down and back."""
    ang = {1: -55, 2: -25, 3: 5, 4: 35, 5: -10}[k]
    bob = {1: 2, 2: 0, 3: -2, 4: 0, 5: 1}[k]

    def make():
        s = Svg(110, 90)
        s.line = 4
        cx, cy = 52, 50 + bob
        s.add(path("M%g %g L%g %g L%g %g Z" % (cx - 26, cy, cx - 46, cy - 12, cx - 44, cy + 10))
              .replace("/>", ' fill="#2F80ED" %s/>' % s.stroke_attrs()))
        s.shape(ellipse(cx, cy, 30, 24), "#56CCF2")
        s.add(ellipse(cx + 4, cy + 10, 16, 10).replace("/>", ' fill="#E8F8FF"/>'))
        s.add(path("M%g %g L%g %g L%g %g Z" % (cx + 27, cy - 6, cx + 42, cy - 1, cx + 27, cy + 4))
              .replace("/>", ' fill="#F2994A" %s/>' % s.stroke_attrs()))
        s.add(circle(cx + 14, cy - 8, 4.5).replace("/>", ' fill="%s"/>' % OUT))
        s.add(circle(cx + 15, cy - 9.5, 1.6).replace("/>", ' fill="white"/>'))
        s.group("rotate(%g %g %g)" % (ang, cx - 4, cy - 4))
        s.shape(path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (cx - 12, cy - 4, cx - 6, cy - 36, cx + 14, cy - 40,
                                                            cx + 12, cy - 14, cx + 4, cy - 4)), "#2F80ED")
        s.end()
        return s
    return make


PICTURES = {
    "MainScreen_bg.png": main_bg,
    "Main_Screen_title.png": title,
    "Level_bg.png": level_bg,
    "Wash_view.png": wash_view,
    "Dry_view.png": dry_view,
    "Ironing_view.png": ironing_view,
}
for k in range(1, 6):
    PICTURES["game%d.png" % k] = game(k)
    PICTURES["Bird-%d.png" % k] = bird(k)
for k in range(1, 5):
    PICTURES["Loading-%d.png" % k] = loading(k)

if __name__ == "__main__":
    run(PICTURES)
