#!/usr/bin/env python3
"""Pictures of the drying screen (the day background is also the loading screen's): day and
night garden, sun, rays, moon, the line, pegs, the mat under the basket, five wet and five dry
clothes, and the character seen from the side and from behind with its raised-arm frames.

Every cloth hangs with its top edge at y = 636 (just under the line at 640, where the pegs
hold it): a picture placed at (x, y) is 2 * (636 - y) high with the cloth at its top, and its
content is centred on the middle of its two pegs. Usage: gen_dry.py OUTDIR | --list"""
import math
import random

from svgkit import (Svg, OUT, WHITE, BLUES, GRASS, WOOD, YELLOW, SKY_DAY, SKY_NIGHT, hi, sh,
                    mix, rect, circle, ellipse, path, poly, smooth, rounded_poly, star_points, run)
from parts import (cloth, drips, deco_stripes, deco_star, deco_dots, deco_flowers, filled,
                   tube, face, head, torso, legs, arm, sparkle, SHIRT)

TOP = 636
WET = {1: (109, 528), 2: (284, 515), 3: (465, 541), 4: (658, 566), 5: (871, 510)}
DRY = {1: (120, 546), 2: (284, 522), 3: (463, 567), 4: (658, 568), 5: (872, 526)}
PEGS = {1: (70, 149), 2: (264, 314), 3: (429, 494), 4: (639, 689), 5: (834, 902)}
# kind, width, colour, decoration, where the pegs grip (fractions of the width)
CLOTHES = {
    1: ("tshirt", 132, BLUES[4], deco_star(WHITE, .4, .16)),
    2: ("trousers", 84, BLUES[2], None),
    3: ("tshirt", 108, BLUES[0], deco_dots(hi(BLUES[0]), .045)),
    4: ("skirt", 100, BLUES[1], deco_flowers()),
    5: ("towel", 98, BLUES[3], None),
}


def hanging(k, wet):
    def make():
        kind, w, color, deco = CLOTHES[k]
        x, y = (WET if wet else DRY)[k]
        H = int(round(2 * (TOP - y)))
        hd = 2 * (TOP - DRY[k][1]) - 6           # the cloth's own height (dry)
        pc = sum(PEGS[k]) / 2.0
        W = w + 30 + 2 * abs(pc - x)
        s = Svg(int(math.ceil(W)), H)
        cx = s.w / 2 + (pc - x)
        ch = hd + (6 if wet else 0)
        cloth(s, kind, cx - w / 2, 3, w, ch, color, deco, state="wet" if wet else "dry", seed=k)
        if wet:
            drips(s, cx - w / 2 + 6, 3 + ch, w - 12, 4 if w > 90 else 3, seed=k,
                  length=max(8, H - ch - 16))
        return s
    return make


# ---------------------------------------------------------------- sky and garden
def garden(night):
    s = Svg(1024, 768)
    top, bot = SKY_NIGHT if night else SKY_DAY
    sky = s.lingrad([(0, top), (1, bot)]) if not night else s.lingrad([(0, top), (1, bot)])
    s.add('<rect width="1024" height="768" fill="%s"/>' % sky)
    if night:
        rnd = random.Random(4)
        for i in range(60):
            x, y = rnd.uniform(0, 1024), rnd.uniform(0, 420)
            r = rnd.uniform(1.5, 3.5)
            s.add(circle(x, y, r).replace("/>", ' fill="#FFF6C8" opacity="%.2f"/>' % rnd.uniform(.5, 1)))
        for x, y in ((150, 90), (860, 140), (380, 200), (700, 60), (960, 300)):
            s.add(path(rounded_poly(star_points(x, y, 11, 4.5), 1.5)).replace("/>", ' fill="#FFF6C8"/>'))
    cloud = "#FFFFFF" if not night else "#56639E"
    for cx, cy, k in ((170, 150, 1.0), (820, 110, .8), (520, 240, .6)):
        d = smooth([(cx - 90 * k, cy + 20 * k), (cx - 70 * k, cy - 14 * k), (cx - 30 * k, cy - 34 * k),
                    (cx + 14 * k, cy - 44 * k), (cx + 60 * k, cy - 24 * k), (cx + 92 * k, cy + 6 * k),
                    (cx + 76 * k, cy + 26 * k), (cx - 70 * k, cy + 30 * k)], t=.7)
        s.add(path(d).replace("/>", ' fill="%s" opacity="0.9"/>' % cloud))
    hill1 = "#A8E6A1" if not night else "#2E5A5C"
    hill2 = GRASS if not night else "#2F6B45"
    s.add(path("M0 470 Q200 380 420 450 T820 430 T1024 440 V768 H0 Z").replace(
        "/>", ' fill="%s" %s/>' % (hill1, s.stroke_attrs())))
    s.add(path("M0 560 Q260 500 520 545 T1024 530 V768 H0 Z").replace(
        "/>", ' fill="%s" %s/>' % (hill2, s.stroke_attrs())))
    # trees at both edges (the line is tied to them)
    for tx, flip in ((-10, 1), (1034, -1)):
        trunk = WOOD if not night else "#6B4E3A"
        leaf = "#4CBF6B" if not night else "#24553B"
        s.add(rect(tx - 26, 150, 52, 430, 20).replace("/>", ' fill="%s" %s/>' % (trunk, s.stroke_attrs())))
        for (dx, dy, r) in ((0, 120, 110), (flip * 60, 60, 80), (flip * -30, 40, 70), (flip * 70, 170, 70)):
            s.shape(circle(tx + dx, dy, r), leaf)
    # flowers in the grass
    rnd = random.Random(9)
    for i in range(16):
        x = rnd.uniform(30, 1000)
        y = rnd.uniform(600, 750)
        if 60 < x < 300 and y > 560:
            continue
        c = rnd.choice(["#FF7A8A", "#FFD93D", "#FFFFFF", "#7B9CFF"]) if not night else "#8EA0C8"
        for k in range(5):
            a = k * 2 * math.pi / 5
            s.add(circle(x + 7 * math.cos(a), y + 7 * math.sin(a), 6).replace("/>", ' fill="%s" %s/>' % (c, s.stroke_attrs(3))))
        s.add(circle(x, y, 5).replace("/>", ' fill="#F2994A" %s/>' % s.stroke_attrs(3)))
    for i in range(30):
        x = rnd.uniform(0, 1024)
        y = rnd.uniform(580, 768)
        s.stroke("M%g %g Q%g %g %g %g" % (x, y, x + 4, y - 10, x + 2, y - 18),
                 color=sh(hill2), width=4)
    return s


def sun():
    """The disk sits 25 px above the picture's centre, so at (584, 741) half of it peeks in
    from the top edge and 50 units higher it is gone."""
    s = Svg(160, 160)
    cx, cy, r = 80, 55, 48
    s.shape(circle(cx, cy, r), "#FFD93D", light="#FFF3A6", dark="#F2B33D")
    for ex in (-16, 16):
        s.stroke("M%g %g Q%g %g %g %g" % (cx + ex - 7, cy + 14, cx + ex, cy + 8, cx + ex + 7, cy + 14), width=5)
    s.stroke("M%g %g Q%g %g %g %g" % (cx - 12, cy + 26, cx, cy + 36, cx + 12, cy + 26), width=5)
    s.add(ellipse(cx - 28, cy + 24, 8, 5).replace("/>", ' fill="#FF9EAA"/>'))
    s.add(ellipse(cx + 28, cy + 24, 8, 5).replace("/>", ' fill="#FF9EAA"/>'))
    return s


def sun_rays():
    """Soft beams fanning down from the sun; anchored at (0.65, 1), i.e. at (338, 0) of the
    picture, placed at (579, 770): the sun's centre (584, 766) is at (343, 4)."""
    W, H = 520, 380
    s = Svg(W, H)
    cx, cy = 343, 4
    for k in range(9):
        a0 = math.radians(25 + k * 15 - 3.5)
        a1 = math.radians(25 + k * 15 + 3.5)
        L = 330 if k % 2 == 0 else 250
        d = "M%g %g L%g %g L%g %g Z" % (cx, cy, cx + L * math.cos(a0), cy + L * math.sin(a0),
                                       cx + L * math.cos(a1), cy + L * math.sin(a1))
        s.add(path(d).replace("/>", ' fill="#FFF3A6" fill-opacity="0.45"/>'))
    return s


def moon():
    """A sleepy crescent whose disk sits 10 px above the centre: hidden at (584, 801), half
    in view at (584, 751)."""
    s = Svg(120, 120)
    cx, cy, r = 60, 50, 42
    d = ("M%g %g A%g %g 0 1 0 %g %g A%g %g 0 1 1 %g %g Z" % (
        cx + 10, cy - r + 2, r, r, cx + 10, cy + r - 2, r * .78, r * .78, cx + 10, cy - r + 2))
    s.shape(circle(cx, cy, r), "#FFF1B8", light="#FFFBE6", dark="#E8D48A")
    s.add(circle(cx - 14, cy + 8, 7).replace("/>", ' fill="#E8D48A"/>'))
    s.add(circle(cx + 14, cy - 12, 5).replace("/>", ' fill="#E8D48A"/>'))
    s.stroke("M%g %g Q%g %g %g %g" % (cx - 20, cy + 22, cx - 13, cy + 27, cx - 6, cy + 22), width=4)
    s.stroke("M%g %g Q%g %g %g %g" % (cx + 6, cy + 22, cx + 13, cy + 27, cx + 20, cy + 22), width=4)
    return s


def string():
    """The clothes line; shown stretched twice in width, from off the left edge to off the
    right, sagging a little in the middle."""
    s = Svg(560, 40)
    d = "M-10 18 Q280 28 570 18"
    s.add('<path d="%s" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>' % (d, OUT))
    s.add('<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>' % d)
    return s


def clip():
    s = Svg(26, 50)
    s.line = 4
    s.shape(rect(5, 2, 16, 46, 6), "#F2C94C", hl=2, sd=3)
    s.add('<path d="M13 6 V44" stroke="%s" stroke-width="3"/>' % OUT)
    s.add(circle(13, 22, 5).replace("/>", ' fill="#C9D3DF" %s/>' % s.stroke_attrs(3)))
    return s


def plate():
    """A round woven mat the basket stands on (its centre 32 units below the picture's)."""
    s = Svg(300, 150)
    s.shape(ellipse(150, 107, 138, 32), "#F2994A")
    s.add(ellipse(150, 107, 110, 21).replace("/>", ' fill="none" stroke="#FFD6A6" stroke-width="5" stroke-dasharray="14 10"/>'))
    return s


# ---------------------------------------------------------------- the character
# body canvas 220 x 440 at scale 0.9, centred at (100, 250) of the character layer; head
# canvas 300 x 240 at (71, 496) with the head drawn 24 px right of its centre so it sits over
# the body; resting arm 90 x 200 at (90, 360); raised arm 200 x 260 at (100, 510), scaled
# 0.85 in height.
def body():
    s = Svg(220, 440)
    cx = 104
    legs(s, cx, 246, 92, 26, shoe_w=42)
    torso(s, cx, 50, 140, 200, plain=True)
    return s


HEAD = (174, 120, 84)


def face_pic(view):
    def make():
        s = Svg(300, 240)
        face(s, *HEAD, view=view)
        return s
    return make


def back_hand():
    s = Svg(90, 200)
    arm(s, [(52, 52), (44, 120), (40, 168)], w=22)
    return s


def hand_anim(k):
    pts = {1: [(125, 256), (175, 118), (104, 14)],
           2: [(125, 256), (180, 132), (120, 26)],
           3: [(125, 256), (168, 106), (88, 16)]}[k]

    def make():
        s = Svg(200, 260)
        arm(s, pts, w=24, hand_r=19)
        # a peg in the hand
        hx, hy = pts[-1]
        s.add(rect(hx - 6, hy - 26, 12, 30, 4).replace("/>", ' fill="#F2C94C" %s/>' % s.stroke_attrs(4)))
        return s
    return make


PICTURES = {
    "Cloth_Dry_bg_1.png": lambda: garden(False),
    "Cloth_Dry_bg.png": lambda: garden(True),
    "Cloth_Dry_Sun.png": sun,
    "Cloth_Dry_Sun_rays.png": sun_rays,
    "Cloth_Dry_moon.png": moon,
    "Cloth_Dry_String.png": string,
    "Cloth_Dry_Clip.png": clip,
    "Cloth_Dry_Plate.png": plate,
    "ClothVivodi_Character_body.png": body,
    "ClothVivodi_face_side.png": face_pic("side"),
    "ClothVivodi_face_back.png": face_pic("back"),
    "ClothVivodi_back_hand.png": back_hand,
}
for k in range(1, 6):
    PICTURES["Cloth_wet_%d.png" % k] = hanging(k, True)
    PICTURES["Cloth_Dry_%d.png" % k] = hanging(k, False)
for k in range(1, 4):
    PICTURES["ClothVivodi__character_hand_anim_%d.png" % k] = hand_anim(k)

if __name__ == "__main__":
    run(PICTURES)
