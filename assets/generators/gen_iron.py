#!/usr/bin/env python3
"""Pictures of the ironing screen: the room with a shelf for the waiting clothes, the ironing
board, the iron in use and at rest, the girl's parts (body, three faces, resting arm, upper
arm and swinging forearm), the finished girl, and the five clothes: waiting on the shelf and
in four stages on the board, from crumpled to smooth. Usage: gen_iron.py OUTDIR | --list"""
import math

from svgkit import (Svg, OUT, WHITE, BLUES, REDS, WALL, WOOD, CHROME, YELLOW, GREEN, hi, sh,
                    mix, rect, circle, ellipse, path, poly, smooth, rounded_poly, star_points, run)
from parts import (cloth, deco_stripes, deco_dots, deco_heart, deco_star, deco_flowers,
                   deco_pocket, filled, tube, face, torso, legs, arm, sparkle, SHIRT)

SHELF_Y = 565          # the waiting clothes stand on a shelf whose top is at this height
RACK = {1: (672, 571), 2: (729, 533), 3: (776, 579), 4: (863, 572), 5: (952, 544)}
# Where each waiting cloth is drawn, its middle (Classes/IroningTables.h, drawnOnShelf): about
# 50 apart, as the shelf's pointer steps, each under the pointer's fingertip; the last one a
# little further right, so that its picture ends inside the window.
ON_SHELF = {1: (727, SHELF_Y + 39), 2: (777, SHELF_Y + 39), 3: (827, SHELF_Y + 39), 4: (877, SHELF_Y + 39),
            5: (936, SHELF_Y + 39)}


def waiting_size(i):
    """The waiting picture of cloth i, placed at RACK[i]: just large enough to hold the cloth
    drawn at ON_SHELF[i]."""
    dx, dy = ON_SHELF[i][0] - RACK[i][0], ON_SHELF[i][1] - RACK[i][1]
    return int(2 * (abs(dx) + 55)), int(2 * (abs(dy) + 44))
IRON_CLOTHES = {
    1: ("tshirt", REDS[0], deco_star()),
    2: ("trousers", BLUES[0], None),
    3: ("dress", REDS[2], deco_dots()),
    4: ("jumper", BLUES[3], deco_stripes(WHITE, 3, .45)),
    5: ("skirt", REDS[1], deco_flowers()),
}


BOARD_CLOTH = (240, 160)     # the pictures of the clothes on the board, placed at (409, 154)
BOARD_CLOTH_AT = (-18, -14)  # where the cloth is drawn from their middle (px, y down): to the
                             # far side, so that once slid towards the child the ironed cloth
                             # lies under the tap pointer's fingertip on every screen


def board_cloth(i, stage):
    """Cloth i lying on the board: stage 1 crumpled and bunched up, 2 and 3 smoother, 4 smooth
    and shining."""
    def make():
        kind, color, deco = IRON_CLOTHES[i]
        W, H = BOARD_CLOTH
        s = Svg(W, H)
        cx, cy = W / 2 + BOARD_CLOTH_AT[0], H / 2 + BOARD_CLOTH_AT[1]
        state = {1: "crumpled1", 2: "crumpled2", 3: "crumpled3", 4: "smooth"}[stage]
        k = {1: .95, 2: .97, 3: 1.0, 4: 1.0}[stage]
        if kind == "trousers":
            s.group("rotate(-90 %g %g)" % (cx, cy))
            w, h = 118 * k, 196 * k
            cloth(s, kind, cx - w / 2, cy - h / 2, w, h, color, deco, state=state, seed=i * 7)
            s.end()
        else:
            w, h = {"skirt": (150, 118)}.get(kind, (196, 118))
            w, h = w * k, h * k
            cloth(s, kind, cx - w / 2, cy - h / 2, w, h, color, deco, state=state, seed=i * 7)
        if stage == 4:
            sparkle(s, cx + 90, cy - 43, 14)
            sparkle(s, cx - 82, cy + 39, 10)
        return s
    return make


def waiting_cloth(i):
    """Cloth i crumpled up, standing on the shelf at ON_SHELF: its bottom is at SHELF_Y
    whatever the height of its rack place."""
    def make():
        kind, color, deco = IRON_CLOTHES[i]
        W, H = waiting_size(i)
        s = Svg(W, H)
        h = 78
        x = W / 2 + ON_SHELF[i][0] - RACK[i][0]
        bottom = H / 2 + (RACK[i][1] - SHELF_Y)
        cloth(s, kind if kind != "trousers" else "shorts", x - 52, bottom - h - 2, 104, h, color, deco,
              state="crumpled1", seed=i * 3)
        return s
    return make


# ---------------------------------------------------------------- room, board, irons
def background():
    s = Svg(1024, 768)
    s.add('<rect width="1024" height="768" fill="%s"/>' % WALL)
    # wallpaper stripes
    for x in range(0, 1024, 56):
        s.add('<rect x="%d" y="0" width="26" height="560" fill="#FFEBC2"/>' % x)
    # floor
    s.add('<rect x="0" y="540" width="1024" height="228" fill="#C7E8F5"/>')
    for x in range(-400, 1024, 80):
        s.add('<path d="M%d 540 L%d 768" stroke="#A9D6EA" stroke-width="4"/>' % (x + 400, x + 200))
    s.add('<rect x="-10" y="528" width="1044" height="20" rx="6" fill="white" stroke="%s" stroke-width="5"/>' % OUT)
    # window at the left
    s.shape(rect(40, 150, 200, 230, 26), WOOD)
    sky = s.lingrad([(0, "#9BE0FF"), (1, "#E8F8FF")])
    s.add('<rect x="58" y="168" width="164" height="194" rx="16" fill="%s" stroke="%s" stroke-width="5"/>' % (sky, OUT))
    s.add(circle(180, 214, 22).replace("/>", ' fill="#FFD93D" %s/>' % s.stroke_attrs(4)))
    s.add(ellipse(110, 250, 30, 13).replace("/>", ' fill="white"/>'))
    s.add('<path d="M140 168 V362" stroke="%s" stroke-width="8"/>' % WOOD)
    s.add('<rect x="30" y="372" width="220" height="18" rx="8" fill="%s" stroke="%s" stroke-width="5"/>' % (hi(WOOD), OUT))
    # curtains
    for x0, sgn in ((36, 1), (244, -1)):
        d = "M%g 140 Q%g 260 %g 400 L%g 400 Q%g 260 %g 140 Z" % (x0, x0 + sgn * 30, x0, x0 + sgn * 34,
                                                                x0 + sgn * 60, x0 + sgn * 44)
        s.shape(path(d), "#FF9EAA")
    s.add('<rect x="20" y="130" width="240" height="14" rx="7" fill="%s" stroke="%s" stroke-width="5"/>' % (CHROME, OUT))
    # the shelf the waiting clothes stand on (top at y = 768 - 494)
    top = 768 - SHELF_Y
    s.shape(rect(600, top, 416, 22, 8), WOOD)
    for bx in (640, 970):
        s.add(path("M%g %g L%g %g L%g %g Z" % (bx - 14, top + 22, bx + 14, top + 22, bx - 14, top + 70))
              .replace("/>", ' fill="%s" %s/>' % (sh(WOOD), s.stroke_attrs(4))))
    # a little picture in a frame at the top right, above the shelf: out of the way of the
    # settings panel, which fans out along the top left
    s.shape(rect(806, 22, 150, 96, 14), "#7B9CFF")
    s.add(rect(822, 38, 118, 64, 8).replace("/>", ' fill="#E8F8FF" %s/>' % s.stroke_attrs(4)))
    s.add(path("M828 98 L862 62 L890 86 L906 72 L934 98 Z").replace("/>", ' fill="#7ED957" %s/>' % s.stroke_attrs(4)))
    s.add(circle(912, 56, 9).replace("/>", ' fill="#FFD93D" %s/>' % s.stroke_attrs(3)))
    return s


def board():
    """The ironing board: its cover spans y 95..232 (design), nose at the left edge."""
    W, H = 920, 320
    s = Svg(W, H)
    yt = 243 - 232
    yb = 243 - 95
    for x0, x1 in ((220, 660), (660, 220)):
        s.stroke("M%g %g L%g %g" % (x0, yb - 10, x1, H + 20), width=26)
        s.stroke("M%g %g L%g %g" % (x0, yb - 10, x1, H + 20), color=CHROME, width=15)
    d = ("M%g %g C%g %g %g %g %g %g L%g %g Q%g %g %g %g L%g %g Q%g %g %g %g L%g %g "
         "C%g %g %g %g %g %g Z") % (
        6, (yt + yb) / 2, 10, yt + 10, 120, yt, 260, yt, W - 40, yt, W - 8, yt, W - 8, yt + 30,
        W - 8, yb - 30, W - 8, yb, W - 40, yb, 260, yb, 120, yb, 10, yb - 10, 6, (yt + yb) / 2)

    def cover():
        for k in range(0, W, 60):
            s.add(circle(k + 30, (yt + yb) / 2 + (18 if (k // 60) % 2 else -18), 9)
                  .replace("/>", ' fill="white" opacity="0.6"/>'))
    s.add(path(d).replace("/>", ' fill="%s" transform="translate(0 14)"/>' % mix("#7B9CFF", OUT, .35)))
    filled(s, d, "#7B9CFF", cover)
    # the iron rest at the right end
    s.add(rect(W - 170, yt + 6, 120, 34, 10).replace("/>", ' fill="%s" %s/>' % (CHROME, s.stroke_attrs())))
    return s


def iron_body(s, x, y, w, h):
    """An iron pointing left, its sole at the bottom of the box."""
    sole = "M%g %g Q%g %g %g %g L%g %g L%g %g Z" % (x + 4, y + h - 4, x + w * .1, y + h * .55,
                                                   x + w * .4, y + h * .48, x + w - 4, y + h * .48,
                                                   x + w - 4, y + h - 4)
    s.shape(path(rounded_poly([(x + 2, y + h - 2), (x + w * .32, y + h * .46), (x + w - 2, y + h * .46),
                               (x + w - 2, y + h - 2)], 10)), CHROME)
    top = rounded_poly([(x + w * .12, y + h * .78), (x + w * .38, y + h * .4), (x + w - 6, y + h * .4),
                        (x + w - 6, y + h * .78)], 14)
    s.shape(path(top), "#FF7A8A")
    # handle
    s.stroke("M%g %g Q%g %g %g %g L%g %g" % (x + w * .42, y + h * .42, x + w * .44, y + h * .05,
                                              x + w * .62, y + h * .05, x + w * .92, y + h * .42), width=22)
    s.stroke("M%g %g Q%g %g %g %g L%g %g" % (x + w * .42, y + h * .42, x + w * .44, y + h * .05,
                                              x + w * .62, y + h * .05, x + w * .92, y + h * .42),
             color="#FF7A8A", width=11)
    s.add(circle(x + w * .7, y + h * .6, 7).replace("/>", ' fill="%s" %s/>' % (YELLOW, s.stroke_attrs(4))))


def iron_down():
    """In use: the handle's grip, where the girl's hand holds it, is at (397, 263)."""
    s = Svg(170, 130)
    iron_body(s, 20, 22, 140, 94)
    for k, (x, y) in enumerate(((20, 20), (8, 40), (26, 8))):
        s.add(circle(x, y, 8 - k * 2).replace("/>", ' fill="white" fill-opacity="0.8" %s/>' % s.stroke_attrs(3)))
    return s


def iron_up():
    """At rest, standing on its heel on the board's rest (bottom at y = 212)."""
    s = Svg(130, 150)
    s.group("rotate(90 65 75)")
    iron_body(s, 10, 20, 120, 84)
    s.end()
    return s


# ---------------------------------------------------------------- the girl
# body 280 x 430 at scale 0.9 centred at (377, 225); head 300 x 260 at (395, 527); resting
# arm 140 x 250 at (335, 333); upper arm while ironing 120 x 160 at (304, 350); forearm
# 170 x 110 with its elbow at (17, 22) = anchor (0.1, 0.8), at (272, 308).
def body():
    """280 wide, drawn 10 px right as if 260 wide, so that the right elbow is not cut; the
    legs reach down to the shoes under the board, where the finished girl's stand."""
    s = Svg(280, 430)
    s.group("translate(10 0)")
    legs(s, 150, 230, 172, 30)
    torso(s, 150, 16, 160, 220)
    arm(s, [(211, 30), (242, 132), (233, 221)], w=26)
    s.end()
    return s


def girl_face(expr, eyes_state="open", look=(0, 0)):
    def make():
        s = Svg(300, 260)
        face(s, 150, 130, 100, "front", expr, eyes_state, look)
        return s
    return make


def rest_arm():
    """250 high, drawn 5 px lower as if 240 high, so that the hand is not cut."""
    s = Svg(140, 250)
    s.group("translate(0 5)")
    arm(s, [(75, 58), (52, 150), (80, 220)], w=26)
    s.end()
    return s


def upper_arm():
    s = Svg(120, 160)
    arm(s, [(96, 35), (28, 122)], w=26, hand_r=13)
    return s


def forearm():
    s = Svg(170, 110)
    tube(s, "M17 22 L136 64", 26, "#F6C9A0")
    s.shape(circle(142, 67, 19), "#F6C9A0", dark="#E0A878")
    return s


def complete_girl():
    """The girl cheering, both arms up, where her parts stood. 400 x 640 so that her right
    puff, her hands and her shoes are not cut; drawn 40 px right and 10 px down, as if the
    picture were 320 x 620."""
    s = Svg(400, 640)
    s.group("translate(40 10)")
    for sx in (-1, 1):
        arm(s, [(197 + sx * 66, 276), (197 + sx * 120, 190), (197 + sx * 118, 110)], w=26)
    legs(s, 197, 474, 132, 30)
    torso(s, 197, 254, 160, 220)
    face(s, 197, 137, 100, "front", "open", "happy")
    for x, y, r in ((40, 60, 16), (290, 40, 14), (30, 300, 12), (300, 330, 16)):
        sparkle(s, x, y, r, YELLOW)
    s.end()
    return s


PICTURES = {
    "Ironing_bageround.png": background,
    "Ironing_table.png": board,
    "Ironing_iron_down_1.png": iron_down,
    "Ironing_iron_up.png": iron_up,
    "Ironing_Body.png": body,
    "Ironing_face_1.png": girl_face("smile"),
    "Ironing_face_2.png": girl_face("focus", look=(.4, .8)),
    "Ironing_face_3.png": girl_face("smile", "closed"),
    "Ironing_hand.png": rest_arm,
    "Ironing_hand_2.png": upper_arm,
    "Ironing_hand_1.png": forearm,
    "Complete_ironing_girl.png": complete_girl,
}
for i in range(1, 6):
    PICTURES["Ironing_CompleteCloth_%d.png" % i] = waiting_cloth(i)
    for st in range(1, 5):
        PICTURES["Ironing_Cloth_%d_%d.png" % (i, st)] = board_cloth(i, st)

if __name__ == "__main__":
    run(PICTURES)
