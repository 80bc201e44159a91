#!/usr/bin/env python3
"""Pictures of the drying screen (the day background is also the loading screen's): day and
night garden, sun, rays, moon, the line, pegs, the mat under the basket, five wet and five dry
clothes, and the character seen from the side and from behind with its raised-arm frames.

Every cloth hangs with its top edge at y = 636 (just under the line at 640, where the pegs
hold it): a picture placed at (x, y) is 2 * (636 - y) high with the cloth at its top, and its
content is centred on the middle of its two pegs. Usage: gen_dry.py OUTDIR | --list"""
import math
import random

from svgkit import (Svg, OUT, WHITE, BLUES, GRASS, WOOD, SKY_DAY, SKY_NIGHT, SKIN, SKIN_SHADE, hi,
                    sh, rect, circle, ellipse, path, smooth, rounded_poly, star_points, run)
from parts import (clipped, cloth, drips, deco_star, deco_dots, deco_flowers, filled, tube, face,
                   arm, SHIRT, DUNGAREE, SHOE)

TOP = 636
WET = {1: (109, 528), 2: (284, 515), 3: (465, 541), 4: (658, 566), 5: (871, 510)}
DRY = {1: (120, 546), 2: (284, 522), 3: (463, 567), 4: (658, 568), 5: (872, 526)}
PEGS = {1: (70, 149), 2: (264, 314), 3: (429, 494), 4: (639, 689), 5: (834, 902)}
# kind, width, height (dry), colour, decoration. Child-sized clothes, none longer than 124,
# so that every hem is above the character's head (y 498) while she hangs the next one; the
# middle two long enough that the take-down pointer's fingertip rests on them on every screen.
CLOTHES = {
    1: ("tshirt", 132, 118, BLUES[4], deco_star(WHITE, .45, .18)),
    2: ("trousers", 80, 120, BLUES[2], None),
    3: ("tshirt", 108, 124, BLUES[0], deco_dots(hi(BLUES[0]), .05)),
    4: ("skirt", 100, 124, BLUES[1], deco_flowers()),
    5: ("towel", 96, 116, BLUES[3], None),
}


def hanging(k, wet):
    def make():
        kind, w, hd, color, deco = CLOTHES[k]
        x, y = (WET if wet else DRY)[k]
        H = int(round(2 * (TOP - y)))
        pc = sum(PEGS[k]) / 2.0
        W = w + 30 + 2 * abs(pc - x)
        s = Svg(int(math.ceil(W)), H)
        cx = s.w / 2 + (pc - x)
        ch = hd + (6 if wet else 0)
        cloth(s, kind, cx - w / 2, 3, w, ch, color, deco, state="wet" if wet else "dry", seed=k)
        if wet:
            drips(s, cx - w / 2 + 6, 3 + ch, w - 12, 4 if w > 90 else 3, seed=k, length=20)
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


# The sky keeps to the top 50 units of the window: the sun and the moon travel 50 units, and
# what is in view by day (the sun) or by night (the moon) must be gone after it.
SUN = (584, 783, 62)     # the sun's disk on the screen: centre 15 above the top edge, radius


def sun():
    """The lower part of a big smiling sun peeking in from the top edge. Placed at (584, 741),
    its disk's centre is 42 px above the picture's centre and its lowest point 20 px below
    (22.5 with the outline), so 48 units show; 50 units higher it is gone. Its spikes and beams are the rays picture."""
    W, H = 150, 220
    s = Svg(W, H)
    cx, cy, r = W / 2, H / 2 - (SUN[1] - 741), SUN[2]
    s.shape(circle(cx, cy, r), "#FFD23F", light="#FFF08A", dark="#F5A623", hl=6, sd=9)
    # open eyes near the top edge, rosy cheeks, a wide smile
    for ex in (-20, 20):
        s.add(ellipse(cx + ex, cy + 26, 5.5, 7).replace("/>", ' fill="%s"/>' % OUT))
        s.add(circle(cx + ex - 1.8, cy + 23.5, 2).replace("/>", ' fill="white"/>'))
    for ex in (-36, 36):
        s.add(ellipse(cx + ex, cy + 37, 9, 5).replace("/>", ' fill="#FF9EAA"/>'))
    s.stroke("M%g %g Q%g %g %g %g" % (cx - 15, cy + 40, cx, cy + 53, cx + 15, cy + 40), width=5)
    return s


def sun_rays():
    """Spikes round the sun and soft beams fanning down from it. Anchored at (0.65, 1), the
    picture's top edge at y 770, so the sun's centre (584, 782) is 12 px above the picture at
    x 0.65 W + 5. The spikes reach 96 units from the centre, down to y 686; the beams, behind
    the line and the clothes, end well right of the bare sky at the left."""
    W, H = 720, 420
    s = Svg(W, H)
    cx, cy, r = 0.65 * W + 5, -(SUN[1] - 770), SUN[2]
    beams = [(-62, 250), (-42, 330), (-22, 260), (0, 340), (22, 270), (42, 340), (62, 280),
             (78, 330)]
    for deg, L in beams:
        a = math.radians(90 + deg)
        half = math.radians(4.2)
        d = "M%g %g L%g %g L%g %g Z" % (cx + (r + 40) * math.cos(a), cy + (r + 40) * math.sin(a),
                                       cx + L * math.cos(a - half), cy + L * math.sin(a - half),
                                       cx + L * math.cos(a + half), cy + L * math.sin(a + half))
        s.add(path(d).replace("/>", ' fill="#FFF3A6" fill-opacity="0.5"/>'))
    for k in range(-4, 5):
        a = math.radians(90 + k * 20)
        ux, uy = math.cos(a), math.sin(a)
        px, py = -uy, ux
        r0, r1, half = r + 9, r + 32, 11
        pts = [(cx + ux * r0 + px * half, cy + uy * r0 + py * half),
               (cx + ux * r1, cy + uy * r1),
               (cx + ux * r0 - px * half, cy + uy * r0 - py * half)]
        s.shape(path(rounded_poly(pts, 5)), "#FFC93C", light="#FFE98A", dark="#F5A623", hl=2, sd=3)
    return s


MOON = (578, 781, 60)    # the moon's disk at night (placed at y 751): its lowest point at y 721


def moon():
    """A sleepy moon with a crescent's bite out of its upper right, peeking in at night: at
    (584, 751) its lower 47 units show, at (584, 801) it is out of sight (its lowest point 30
    px below the picture's centre, 32.5 with the outline)."""
    W, H = 160, 200
    s = Svg(W, H)
    ox, oy = W / 2 - 584, H / 2 + 751          # screen (x, y up) to picture pixels
    P = lambda x, y: (x + ox, oy - y)
    cx, cy = P(MOON[0], MOON[1])
    r = MOON[2]
    bx, by = P(MOON[0] + 46, MOON[1] + 32)
    d = ("M%g %g A%g %g 0 1 0 %g %g A%g %g 0 0 1 %g %g Z" % (
        *_meet(cx, cy, r, bx, by, 52, -1), r, r, *_meet(cx, cy, r, bx, by, 52, 1), 52, 52,
        *_meet(cx, cy, r, bx, by, 52, -1)))
    s.shape(path(d), "#FFF1B8", light="#FFFBE6", dark="#E8D48A", hl=5, sd=8)

    def craters():
        for x, y, rr in ((-40, 22, 8), (-4, 44, 6), (30, 2, 5)):
            s.add(circle(cx + x, cy + y, rr).replace("/>", ' fill="#EBD98F"/>'))
    clipped(s, d, craters)
    s.add('<path d="%s" fill="none" %s/>' % (d, s.stroke_attrs()))
    # sleeping eyes with lashes, a little smile, rosy cheeks
    for ex in (-30, 2):
        x, y = cx + ex, cy + 26
        s.stroke("M%g %g Q%g %g %g %g" % (x - 9, y, x, y + 7, x + 9, y), width=4)
        for j in (-1, 0, 1):
            s.stroke("M%g %g L%g %g" % (x + j * 5, y + 5, x + j * 6.5, y + 9), width=3)
        s.add(ellipse(x - 4, y + 14, 6.5, 4).replace("/>", ' fill="#FF9EAA" opacity="0.8"/>'))
    s.stroke("M%g %g Q%g %g %g %g" % (cx - 19, cy + 42, cx - 13, cy + 47, cx - 7, cy + 42), width=4)
    return s


def _meet(cx, cy, r, bx, by, br, side):
    """One of the two points where the circles (cx, cy, r) and (bx, by, br) meet."""
    dx, dy = bx - cx, by - cy
    d = math.hypot(dx, dy)
    a = (r * r - br * br + d * d) / (2 * d)
    h = math.sqrt(max(0.0, r * r - a * a))
    mx, my = cx + a * dx / d, cy + a * dy / d
    return mx + side * h * -dy / d, my + side * h * dx / d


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
# The character is drawn once, in the units of its container (the 200 x 500 layer, shown at
# 1.1): origin at the container's centre (100, 250), y down. Each part's picture maps these
# units to its own pixels through the place and scale the screen gives it, so the parts line
# up by construction:
#   body        160 x 330 at (100, 250), scale 0.9
#   head        240 x 260 at (71, 496): the head is drawn 29 px right of and 65 px below the
#               picture's centre, so that it sits on the body's neck
#   resting arms 140 x 200 at (90, 360)
#   raised arms  140 x 400 at (100, 510), scale 0.85 in height
# She is small beside the line: her feet are at y 150 of the screen, behind the basket's
# plate, and the top of her head at y 498, under the hems of the clothes on the line (505 and
# more); her raised hands hold the clothes' top corners at the pegs (y 612).
HEAD_C, HEAD_R = (0, -181), 51
SHOULDER = 31
BAG, BAG_STRAP = "#FF9EAA", "#EB3B5A"
PARTS = {  # picture size, place in the container, scale
    "body": ((200, 330), (100, 250), (.9, .9)),
    "head": ((240, 260), (71, 496), (1, 1)),
    "rest": ((140, 200), (90, 360), (1, 1)),
    "raised": ((140, 400), (100, 510), (1, .85)),
}


def part(name):
    """A part's picture with a group that draws in container units."""
    (w, h), (x, y), (sx, sy) = PARTS[name]
    s = Svg(w, h)
    s.group("translate(%g %g) scale(%g %g)" % (w / 2 + (100 - x) / sx, h / 2 + (y - 250) / sy,
                                               1 / sx, 1 / sy))
    s.line = 5
    return s


def body():
    """Legs, shirt and pinafore, the same from the front and from behind (no buttons, no
    pocket); the arms are separate pictures."""
    s = part("body")
    for sx in (-1, 1):
        x = sx * 14
        tube(s, "M%g %g L%g %g" % (x, -4, x + sx * 2, 62), 15, SKIN)
        s.shape(path(rounded_poly([(x + sx * 2 - 15 + sx * 4, 58), (x + sx * 2 + 15 + sx * 4, 58),
                                   (x + sx * 2 + 17 + sx * 7, 80), (x + sx * 2 - 17 + sx * 2, 80)],
                                  8)), SHOE)
    s.add(rect(-9, -142, 18, 28, 5).replace("/>", ' fill="%s" %s/>' % (SKIN_SHADE, s.stroke_attrs())))
    shirt = rounded_poly([(-33, -124), (33, -124), (39, -50), (-39, -50)], 13)
    s.shape(path(shirt), SHIRT)
    skirt = rounded_poly([(-29, -66), (29, -66), (50, 8), (-50, 8)], 10)

    def hem():
        s.add(rect(-60, -6, 120, 8, 0).replace("/>", ' fill="%s"/>' % hi(DUNGAREE)))
    filled(s, skirt, DUNGAREE, hem)
    for sx in (-1, 1):
        s.stroke("M%g %g L%g %g" % (sx * 17, -62, sx * 20, -120), width=13)
        s.stroke("M%g %g L%g %g" % (sx * 17, -62, sx * 20, -120), color=DUNGAREE, width=7)
    peg_bag(s)
    s.end()
    return s


def peg_bag(s):
    """The bag of pegs she wears across her body, at her side where the drop pointer's
    fingertip rests while a cloth is carried to her: a drop there hangs the cloth."""
    strap = "M%g %g Q%g %g %g %g" % (-24, -120, 10, -114, 30, -104)
    s.stroke(strap, width=11)
    s.stroke(strap, color=BAG_STRAP, width=5)
    # pegs peeking out of the bag's mouth
    for x, tilt in ((36, -12), (52, 6), (68, -4)):
        s.group("rotate(%g %g %g)" % (tilt, x, -110))
        s.shape(rect(x - 5, -126, 10, 26, 4), WOOD)
        s.end()
    bag = rounded_poly([(16, -110), (82, -110), (80, -54), (18, -54)], 14)
    s.shape(path(bag), BAG)
    s.stroke("M%g %g Q%g %g %g %g" % (26, -96, 50, -88, 74, -96), color=hi(BAG), width=4)


def face_pic(view):
    def make():
        s = part("head")
        face(s, HEAD_C[0], HEAD_C[1], HEAD_R, view=view)
        s.end()
        return s
    return make


def back_hand():
    """Both arms hanging at her sides while she rests."""
    s = part("rest")
    arm(s, [(-SHOULDER, -112), (-41, -70), (-39, -34)], w=14, hand_r=9)
    arm(s, [(SHOULDER, -112), (42, -70), (41, -34)], w=14, hand_r=9)
    s.end()
    return s


# the hands of the raised-arm frames: at the top corners of the cloth, by the pegs
HANDS = {1: ((-36, -333), (26, -333)),
         2: ((-35, -341), (27, -327)),
         3: ((-37, -327), (25, -341))}


def hand_anim(k):
    """Both arms up to the line, seen from behind: drawn behind the body and the head, they
    rise from the shoulders and come out above the head; the frames press one peg, then the
    other."""
    def make():
        s = part("raised")
        for sx, (hx, hy) in zip((-1, 1), HANDS[k]):
            arm(s, [(sx * SHOULDER, -112), (sx * 34, -142), (sx * 42, -236), (hx, hy)], w=15,
                hand_r=10)
        s.end()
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
