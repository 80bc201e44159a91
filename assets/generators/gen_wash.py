#!/usr/bin/env python3
"""Pictures of the washing screen: room, machine (two shake frames), doors, drum (four
frames), start button, baskets, powder, shelf, liquid, clock, the ten clothes and the
character with its arm and face frames.

Placement (design units, y up) is what the screen gives; each picture is drawn so that the
parts line up there: the porthole centre is at (535, 385) with a hole of radius 108, which the
machine (at (470, 440), scale 1.3), the closed door (560, 420, 1.3) and the drum
(580, 418, 1.3) all share. Usage: gen_wash.py OUTDIR | --list"""
import math

from svgkit import (Svg, OUT, WHITE, BLUES, REDS, BASKET_BLUE, BASKET_RED, WALL, WOOD,
                    MACHINE, PANEL, CHROME, YELLOW, GREEN, RED_MARK, SKIN, hi, sh, mix, rect,
                    circle, ellipse, path, poly, smooth, rounded_poly, star_points, run)
from parts import (cloth, deco_stripes, deco_dots, deco_heart, deco_star, deco_pocket,
                   deco_flowers, combine, filled, tube, face, eyes_closed, head, torso, legs,
                   arm, sparkle, clipped, heart_d, SHIRT)

PORT = (535.0, 385.0)   # porthole centre, design units
START = (100, 100)      # the start button's picture, placed at (562, 634) at scale 1.3
START_FACE = (540.0, 612.0)  # where its round face is drawn, design units
HOLE = 108.0            # radius of the hole in the machine
GLASS = 98.0            # radius of the door glass (and of the drum pictures)
RING = 125.0            # outer radius of the door ring


def to_canvas(X, Y, cx0, cy0, scale, w, h):
    """Design point -> pixel of a picture of size w x h at (cx0, cy0) with scale."""
    return (w / 2 + (X - cx0) / scale, h / 2 - (Y - cy0) / scale)


# ---------------------------------------------------------------- room
def background():
    s = Svg(1024, 768)
    s.add('<rect width="1024" height="768" fill="%s"/>' % WALL)
    # wallpaper: soft bubbles
    for i, (x, y, r) in enumerate([(120, 80, 26), (260, 140, 14), (420, 60, 20), (760, 90, 24),
                                   (900, 160, 14), (640, 40, 12), (980, 60, 18), (60, 200, 12),
                                   (830, 260, 16), (220, 260, 10)]):
        s.add(circle(x, y, r).replace("/>", ' fill="none" stroke="#F2DDB0" stroke-width="5"/>'))
    # tiled lower wall
    s.add('<rect x="0" y="420" width="1024" height="200" fill="#DDF1FF"/>')
    for x in range(0, 1024, 64):
        s.add('<path d="M%d 420 V618" stroke="#BFE0F7" stroke-width="4"/>' % x)
    for y in range(452, 618, 64):
        s.add('<path d="M0 %d H1024" stroke="#BFE0F7" stroke-width="4"/>' % y)
    s.add('<rect x="-10" y="410" width="1044" height="16" rx="6" fill="#FFFFFF" stroke="%s" stroke-width="5"/>' % OUT)
    # floor
    s.add('<rect x="0" y="612" width="1024" height="156" fill="%s"/>' % WOOD)
    for k, y in enumerate(range(640, 768, 34)):
        s.add('<path d="M0 %d H1024" stroke="%s" stroke-width="4"/>' % (y, sh(WOOD)))
        for x in range((k % 2) * 90 + 40, 1024, 180):
            s.add('<path d="M%d %d V%d" stroke="%s" stroke-width="4"/>' % (x, y, y + 34, sh(WOOD)))
    s.add('<rect x="-10" y="600" width="1044" height="20" rx="6" fill="%s" stroke="%s" stroke-width="5"/>'
          % (hi(WOOD), OUT))
    # rug under the baskets
    s.add(ellipse(560, 690, 330, 44).replace("/>", ' fill="#BFE9D6" %s/>' % s.stroke_attrs()))
    s.add(ellipse(560, 690, 290, 30).replace("/>", ' fill="none" stroke="#FFFFFF" stroke-width="5" stroke-dasharray="16 12"/>'))
    # window on the right
    s.shape(rect(866, 160, 140, 230, 24), WOOD)
    sky = s.lingrad([(0, "#9BE0FF"), (1, "#E8F8FF")])
    s.add('<rect x="882" y="176" width="108" height="198" rx="14" fill="%s" stroke="%s" stroke-width="5"/>' % (sky, OUT))
    s.add(ellipse(920, 250, 26, 12).replace("/>", ' fill="white"/>'))
    s.add(ellipse(950, 240, 20, 10).replace("/>", ' fill="white"/>'))
    s.add('<path d="M936 176 V374 M882 275 H990" stroke="%s" stroke-width="8"/>' % WOOD)
    s.add('<path d="M936 176 V374 M882 275 H990" stroke="%s" stroke-width="2" opacity="0.4"/>' % OUT)
    s.add('<rect x="866" y="384" width="140" height="14" rx="6" fill="%s" stroke="%s" stroke-width="5"/>' % (hi(WOOD), OUT))
    # back of the shelf cubby that holds the powder (the shelf frame is its own picture)
    s.add('<rect x="47" y="289" width="130" height="171" fill="%s"/>' % mix(WOOD, OUT, .35))
    return s


# ---------------------------------------------------------------- machine
def machine(frame):
    W, H = 400, 450
    s = Svg(W, H)
    cc = lambda X, Y: to_canvas(X, Y, 470, 440, 1.3, W, H)
    px, py = cc(*PORT)
    hole = HOLE / 1.3
    tilt = 0 if frame == 11 else 1.6
    lift = 0 if frame == 11 else -3
    s.group("translate(0 %g) rotate(%g %g %g)" % (lift, tilt, 230, 440))
    x0, y0 = cc(300, 700)
    x1, y1 = cc(720, 160)
    # feet
    for fx in (x0 + 40, x1 - 40):
        s.add(rect(fx - 18, y1 - 10, 36, 22, 6).replace("/>", ' fill="%s" %s/>' % (PANEL, s.stroke_attrs())))
    r = 30
    body = ("M%g %g H%g A%g %g 0 0 1 %g %g V%g A%g %g 0 0 1 %g %g H%g A%g %g 0 0 1 %g %g V%g "
            "A%g %g 0 0 1 %g %g Z M%g %g m%g 0 a%g %g 0 1 0 %g 0 a%g %g 0 1 0 %g 0 Z") % (
        x0 + r, y0, x1 - r, r, r, x1, y0 + r, y1 - r, r, r, x1 - r, y1, x0 + r, r, r, x0, y1 - r,
        y0 + r, r, r, x0 + r, y0, px, py, -hole, hole, hole, 2 * hole, hole, hole, -2 * hole)
    s.shape('<path d="%s" fill-rule="evenodd"/>' % body, MACHINE, dark="#D5DEEA", hl=8, sd=16)
    # control panel, its row of controls level with the start button (START_FACE)
    s.shape(rect(x0 + 14, y0 + 14, x1 - x0 - 28, 106, 18), PANEL)
    # drawer, dial, display; the start button is its own picture, between the dial and the
    # display
    row = cc(*START_FACE)[1]
    s.shape(rect(x0 + 26, row - 19, 64, 38, 10), "#DCE5F0")
    s.add(rect(x0 + 42, row - 4, 32, 8, 4).replace("/>", ' fill="%s"/>' % OUT))
    dx, dy = x0 + 118, row
    s.shape(circle(dx, dy, 18), CHROME)
    s.stroke("M%g %g L%g %g" % (dx, dy, dx + 8, dy - 12), width=5)
    s.add(rect(x1 - 80, row - 15, 58, 30, 8).replace("/>", ' fill="#2A2233" %s/>' % s.stroke_attrs()))
    for k, c in enumerate((GREEN, YELLOW, "#56CCF2")):
        s.add(circle(x1 - 66 + k * 15, row, 4.5).replace("/>", ' fill="%s"/>' % c))
    # chrome bezel round the hole
    s.add('<path d="M%g %g m%g 0 a%g %g 0 1 0 %g 0 a%g %g 0 1 0 %g 0 Z M%g %g m%g 0 a%g %g 0 1 0 %g 0 '
          'a%g %g 0 1 0 %g 0 Z" fill="%s" fill-rule="evenodd" %s/>' % (
              px, py, -hole - 14, hole + 14, hole + 14, 2 * hole + 28, hole + 14, hole + 14,
              -2 * hole - 28, px, py, -hole, hole, hole, 2 * hole, hole, hole, -2 * hole,
              CHROME, s.stroke_attrs()))
    s.add('<path d="M%g %g A%g %g 0 0 1 %g %g" fill="none" stroke="white" stroke-width="5" '
          'stroke-linecap="round" opacity="0.8"/>' % (px - hole - 7, py - 10, hole + 7, hole + 7,
                                                      px - 20, py - hole - 6))
    # kick plate
    s.add(rect(x0 + 30, y1 - 44, x1 - x0 - 60, 22, 10).replace("/>", ' fill="#E4EBF4" %s/>' % s.stroke_attrs(4)))
    s.end()
    if frame != 11:
        # wobble lines beside the shaking machine
        for side, x in ((-1, x0 - 8), (1, x1 + 8)):
            for k, y in enumerate((150, 230, 310)):
                s.stroke("M%g %g Q%g %g %g %g" % (x, y, x + side * 10, y + 14, x, y + 28),
                         width=5)
    return s


def door_open():
    W, H = 220, 270
    s = Svg(W, H)
    cx = W / 2 + (362 - 398)
    cy = H / 2
    # hinge
    s.add(rect(cx + 48, cy - 40, 36, 18, 6).replace("/>", ' fill="%s" %s/>' % (CHROME, s.stroke_attrs())))
    s.add(rect(cx + 48, cy + 22, 36, 18, 6).replace("/>", ' fill="%s" %s/>' % (CHROME, s.stroke_attrs())))
    ring = ('<path d="M%g %g m%g 0 a%g %g 0 1 0 %g 0 a%g %g 0 1 0 %g 0 Z M%g %g m%g 0 a%g %g 0 1 0 %g 0 '
            'a%g %g 0 1 0 %g 0 Z" fill-rule="evenodd"/>' % (
                cx, cy, -56, 56, 124, 112, 56, 124, -112, cx, cy, -38, 38, 98, 76, 38, 98, -76))
    s.add(ellipse(cx, cy, 38, 98).replace("/>", ' fill="#BFE9FF" fill-opacity="0.55"/>'))
    s.add('<path d="M%g %g Q%g %g %g %g" fill="none" stroke="white" stroke-width="7" stroke-linecap="round" opacity="0.85"/>'
          % (cx - 18, cy - 60, cx - 28, cy - 10, cx - 20, cy + 30))
    s.shape(ring, CHROME)
    return s


def door_close():
    W, H = 250, 270
    s = Svg(W, H)
    cx, cy = to_canvas(PORT[0], PORT[1], 560, 420, 1.3, W, H)
    ro, ri = RING / 1.3, GLASS / 1.3
    s.add(circle(cx, cy, ri).replace("/>", ' fill="#BFE9FF" fill-opacity="0.45"/>'))
    s.add('<path d="M%g %g A%g %g 0 0 1 %g %g" fill="none" stroke="white" stroke-width="8" '
          'stroke-linecap="round" opacity="0.85"/>' % (cx - ri * .7, cy - ri * .15, ri * .72, ri * .72,
                                                      cx - ri * .1, cy - ri * .7))
    s.add(circle(cx + ri * .45, cy + ri * .4, 6).replace("/>", ' fill="white" opacity="0.7"/>'))
    ring = ('<path d="M%g %g m%g 0 a%g %g 0 1 0 %g 0 a%g %g 0 1 0 %g 0 Z M%g %g m%g 0 a%g %g 0 1 0 %g 0 '
            'a%g %g 0 1 0 %g 0 Z" fill-rule="evenodd"/>' % (
                cx, cy, -ro, ro, ro, 2 * ro, ro, ro, -2 * ro, cx, cy, -ri, ri, ri, 2 * ri, ri, ri, -2 * ri))
    s.shape(ring, CHROME)
    # handle on the right
    s.shape(rect(cx + ro - 8, cy - 26, 24, 52, 10), PANEL)
    return s


def drum(frame):
    W, H = 260, 240
    s = Svg(W, H)
    cx, cy = to_canvas(PORT[0], PORT[1], 580, 418, 1.3, W, H)
    r = GLASS / 1.3
    cid = s.uid("d")
    s.defs.append('<clipPath id="%s"><circle cx="%g" cy="%g" r="%g"/></clipPath>' % (cid, cx, cy, r))
    s.add('<g clip-path="url(#%s)">' % cid)
    s.add(circle(cx, cy, r).replace("/>", ' fill="#7FC8F0"/>'))
    # swirling water and clothes: a pattern with a half-turn symmetry, turned 45 degrees a frame
    a = (frame - 1) * 45
    s.group("rotate(%g %g %g)" % (a, cx, cy))
    for k in (0, 180):
        s.group("rotate(%g %g %g)" % (k, cx, cy))
        s.add(path("M%g %g A%g %g 0 0 1 %g %g L%g %g A%g %g 0 0 0 %g %g Z" % (
            cx - r, cy, r, r, cx, cy - r, cx, cy - r * .6, r * .6, r * .6, cx - r * .6, cy))
            .replace("/>", ' fill="#56B4E8"/>'))
        cloth(s, "tshirt", cx + r * .1, cy - r * .72, r * .62, r * .5, BLUES[0], line=3, seed=2)
        cloth(s, "shorts", cx - r * .72, cy - r * .2, r * .45, r * .36, BLUES[4], line=3, seed=3)
        for bx, by, br in ((.45, .3, .1), (.2, .55, .07), (-.1, .25, .08), (.6, -.05, .06)):
            s.add(circle(cx + r * bx, cy + r * by, r * br).replace(
                "/>", ' fill="white" fill-opacity="0.5" stroke="white" stroke-width="3"/>'))
        s.end()
    s.end()
    # water level and foam
    s.add(path("M%g %g Q%g %g %g %g T%g %g V%g H%g Z" % (
        cx - r, cy + r * .25, cx - r * .5, cy + r * .12 + (frame % 2) * 6, cx, cy + r * .25,
        cx + r, cy + r * .25, cy + r, cx - r)).replace("/>", ' fill="#2F80ED" fill-opacity="0.35"/>'))
    for k in range(7):
        bx = cx - r + (k + .5) * 2 * r / 7
        s.add(circle(bx, cy + r * .26 + ((k + frame) % 2) * 4, 9).replace("/>", ' fill="white"/>'))
    s.add('</g>')
    s.add('<path d="M%g %g A%g %g 0 0 1 %g %g" fill="none" stroke="white" stroke-width="8" '
          'stroke-linecap="round" opacity="0.8"/>' % (cx - r * .7, cy - r * .15, r * .72, r * .72,
                                                      cx - r * .1, cy - r * .7))
    s.add(circle(cx, cy, r).replace("/>", ' fill="none" %s/>' % s.stroke_attrs()))
    return s


def start_button(on):
    """The big round start button, drawn at START_FACE on the machine's panel: down and to the
    left in its picture (placed at (562, 634), scale 1.3), where the start pointer's fingertip
    rests on every screen."""
    s = Svg(*START)
    cx, cy = to_canvas(START_FACE[0], START_FACE[1], 562, 634, 1.3, *START)
    face_c = GREEN if on else YELLOW
    if not on:
        s.add(circle(cx, cy, 32).replace("/>", ' fill="%s" opacity="0.5"/>' % YELLOW))
    s.shape(circle(cx, cy, 29 if on else 27), face_c)
    s.add(path(rounded_poly([(cx - 9, cy - 14), (cx + 14, cy), (cx - 9, cy + 13)], 3))
          .replace("/>", ' fill="white" %s/>' % s.stroke_attrs(4)))
    return s


# ---------------------------------------------------------------- baskets
# both pictures of a basket are drawn in one frame whose origin is the front picture's
# centre (y down); the back picture is offset by what the screens place it at.
BF = (220, 130)
BB = (300, 180)
# The opening is seen from above, its far rim high enough for the basket pointers' fingertips
# (about 230 above the floor, over the middle of the basket) to rest on the basket.
RIM_Y, RIM_RX, RIM_RY = -30.0, 108.0, 38.0


def basket_back(color, dx, dy):
    """dx, dy: where the front picture's centre lies from the back picture's centre (px, y
    down) in the screens: blue (421-393, 180-168), red (687-688, 185-167)."""
    s = Svg(*BB)
    s.group("translate(%g %g)" % (BB[0] / 2 + dx, BB[1] / 2 + dy))
    s.shape(ellipse(0, RIM_Y, RIM_RX, RIM_RY), color)
    s.add(ellipse(0, RIM_Y + 3, RIM_RX - 13, RIM_RY - 8).replace("/>", ' fill="%s" %s/>'
                                                                  % (mix(color, OUT, .5), s.stroke_attrs(4))))
    s.end()
    return s


def basket_front(color):
    s = Svg(*BF)
    s.group("translate(%g %g)" % (BF[0] / 2, BF[1] / 2))
    top, bot = RIM_Y, 58
    d = ("M%g %g A%g %g 0 0 0 %g %g L%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
        -RIM_RX, top, RIM_RX, RIM_RY, RIM_RX, top, RIM_RX - 22, bot - 8, RIM_RX - 24, bot,
        RIM_RX - 36, bot, -RIM_RX + 36, bot, -RIM_RX + 24, bot, -RIM_RX + 22, bot - 8))

    def weave():
        for k, y in enumerate(range(0, 60, 14)):
            s.stroke("M-120 %d Q0 %d 120 %d" % (y, y + 14, y), color=sh(color), width=4)
        for x in range(-100, 110, 26):
            s.stroke("M%d %d L%d %d" % (x, -10, x * .82, 60), color=hi(color), width=3)
        s.add(rect(-30, 10, 60, 16, 8).replace("/>", ' fill="%s" %s/>' % (mix(color, OUT, .55), s.stroke_attrs(4))))
    filled(s, d, color, weave)
    # the rim's front half, thick
    s.add('<path d="M%g %g A%g %g 0 0 0 %g %g" fill="none" stroke="%s" stroke-width="20" stroke-linecap="round"/>'
          % (-RIM_RX + 4, top, RIM_RX - 4, RIM_RY, RIM_RX - 4, top, OUT))
    s.add('<path d="M%g %g A%g %g 0 0 0 %g %g" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>'
          % (-RIM_RX + 4, top, RIM_RX - 4, RIM_RY, RIM_RX - 4, top, hi(color)))
    s.end()
    return s


# ---------------------------------------------------------------- powder, shelf, liquid
POWDER = (100, 130)
NIRMA = (84, 140)


def powder_box(s, x, y, w, h):
    """The detergent box drawn into the box (x, y, w, h)."""
    s.shape(rect(x + 3, y + h * .12, w - 6, h * .88 - 3, 12), "#7B9CFF")
    s.shape(rect(x + 3, y + 3, w - 6, h * .2, 8), "#FFFFFF")
    s.add(circle(x + w * .5, y + h * .58, w * .26).replace("/>", ' fill="white" %s/>' % s.stroke_attrs(4)))
    for bx, by, br in ((.43, .55, .1), (.58, .62, .07), (.52, .47, .06)):
        s.add(circle(x + w * bx, y + h * by, w * br).replace("/>", ' fill="#BFE9FF" %s/>' % s.stroke_attrs(3)))
    sparkle(s, x + w * .78, y + h * .36, w * .1, YELLOW)


def powder():
    s = Svg(*POWDER)
    powder_box(s, 0, 0, *POWDER)
    return s


def bottle(s, x, y, w, h):
    body = rounded_poly([(x + w * .16, y + h * .3), (x + w * .84, y + h * .3), (x + w * .96, y + h * .42),
                         (x + w * .96, y + h - 3), (x + w * .04, y + h - 3), (x + w * .04, y + h * .42)], 12)
    s.add(path("M%g %g Q%g %g %g %g" % (x + w * .7, y + h * .32, x + w * 1.04, y + h * .26,
                                        x + w * .86, y + h * .54)).replace(
        "/>", ' fill="none" stroke="%s" stroke-width="14" stroke-linecap="round"/>' % OUT))
    s.add(path("M%g %g Q%g %g %g %g" % (x + w * .7, y + h * .32, x + w * 1.04, y + h * .26,
                                        x + w * .86, y + h * .54)).replace(
        "/>", ' fill="none" stroke="#B07BFF" stroke-width="5" stroke-linecap="round"/>'))
    s.shape(rect(x + w * .3, y + 3, w * .4, h * .3, 7), "#FF7A8A")
    s.shape(path(body), "#B07BFF")
    s.add(rect(x + w * .16, y + h * .5, w * .68, h * .34, 10).replace("/>", ' fill="white" %s/>' % s.stroke_attrs(4)))
    s.add(path(heart_d(x + w * .5, y + h * .67, w * .15)).replace("/>", ' fill="#56CCF2" %s/>' % s.stroke_attrs(3)))


def nirma():
    s = Svg(*NIRMA)
    bottle(s, 2, 2, NIRMA[0] - 8, NIRMA[1] - 4)
    return s


def frame_panel():
    """A wall shelf: the powder box stands in its cubby, the liquid bottle on top. It is
    drawn over the box, so the cubby is open (its back wall is in the room picture)."""
    W, H = 160, 230
    s = Svg(W, H)
    d = ("M10 6 H150 Q156 6 156 12 V218 Q156 224 150 224 H10 Q4 224 4 218 V12 Q4 6 10 6 Z "
         "M18 24 V176 H142 V24 Z")
    s.shape('<path d="%s" fill-rule="evenodd"/>' % d, WOOD)
    s.add(rect(24, 186, 112, 28, 8).replace("/>", ' fill="%s" %s/>' % (hi(WOOD), s.stroke_attrs(4))))
    s.add(circle(80, 200, 5).replace("/>", ' fill="%s"/>' % OUT))
    return s


# ---------------------------------------------------------------- clock
def clock_bg():
    W, H = 240, 250
    s = Svg(W, H)
    cx, cy = 120, 115      # the hands turn about this point (10 px above the centre)
    for sx in (-1, 1):
        s.stroke("M%g %g L%g %g" % (cx + sx * 50, cy + 86, cx + sx * 70, cy + 122), width=14)
        s.stroke("M%g %g L%g %g" % (cx + sx * 50, cy + 86, cx + sx * 70, cy + 122), color=CHROME, width=5)
        bx, by = cx + sx * 70, cy - 78
        s.group("rotate(%g %g %g)" % (sx * 35, bx, by))
        s.shape(path("M%g %g A34 30 0 0 1 %g %g Z" % (bx - 34, by + 8, bx + 34, by + 8)), YELLOW)
        s.add(circle(bx, by - 26, 7).replace("/>", ' fill="%s" %s/>' % (YELLOW, s.stroke_attrs(4))))
        s.end()
    s.shape(circle(cx, cy, 100), RED_MARK)
    s.add(circle(cx, cy, 80).replace("/>", ' fill="white" %s/>' % s.stroke_attrs()))
    for k in range(12):
        a = math.radians(k * 30)
        r0 = 62 if k % 3 else 56
        s.stroke("M%g %g L%g %g" % (cx + r0 * math.sin(a), cy - r0 * math.cos(a),
                                    cx + 72 * math.sin(a), cy - 72 * math.cos(a)),
                 width=6 if k % 3 == 0 else 4)
    s.add(circle(cx, cy, 10).replace("/>", ' fill="%s"/>' % OUT))
    return s


def clock_hour():
    s = Svg(22, 64)
    s.add(path(rounded_poly([(5, 62), (11, 4), (17, 62)], 3)).replace("/>", ' fill="%s"/>' % OUT))
    return s


def clock_sweep():
    s = Svg(86, 16)
    s.add(path(rounded_poly([(0, 4), (78, 6), (84, 8), (78, 10), (0, 12)], 2)).replace(
        "/>", ' fill="%s" %s/>' % (RED_MARK, s.stroke_attrs(3))))
    return s


# ---------------------------------------------------------------- clothes
WASH_CLOTHES = {
    1: ("tshirt", BLUES[0], deco_star()),
    2: ("dress", REDS[0], deco_dots()),
    3: ("shorts", REDS[2], deco_pocket()),
    4: ("trousers", BLUES[2], None),
    5: ("tshirt", REDS[1], deco_heart()),
    6: ("towel", BLUES[3], None),
    7: ("jumper", BLUES[1], deco_stripes(WHITE, 3, .45)),
    8: ("skirt", REDS[3], deco_flowers()),
    9: ("shorts", BLUES[4], deco_stripes(WHITE, 2, .5)),
    10: ("hoodie", REDS[4], None),
}


def wash_cloth(i):
    def make():
        kind, color, deco = WASH_CLOTHES[i]
        s = Svg(120, 100)
        if kind in ("trousers",):
            cloth(s, kind, 28, 6, 64, 88, color, deco, seed=i)
        elif kind in ("shorts", "skirt"):
            cloth(s, kind, 14, 16, 92, 70, color, deco, seed=i)
        elif kind == "towel":
            cloth(s, kind, 12, 14, 96, 72, color, deco, seed=i)
        elif kind == "dress":
            cloth(s, kind, 14, 5, 92, 90, color, deco, seed=i)
        else:
            cloth(s, kind, 6, 8, 108, 86, color, deco, seed=i)
        return s
    return make


# ---------------------------------------------------------------- the character
# body, face and closed eyes share one canvas, centred at (200, 300) of the character layer;
# the arm canvas is centred at (94, 371) of the layer, i.e. 106 px left of and 71 px above
# the body canvas centre (both at scale 1 in the layer).
BODY = (300, 540)
HEAD_C, HEAD_R = (150, 148), 100
ARMC = (260, 460)
ARM_OFF = (150 - 106 - ARMC[0] / 2, 270 - 71 - ARMC[1] / 2)   # arm canvas origin in body px
SHOULDER = (86, 286)     # the moving arm's shoulder, body px


def body():
    s = Svg(*BODY)
    cx = 150
    legs(s, cx, 418, 86, 30)
    torso(s, cx, 258, 150, 172)
    arm(s, [(216, 288), (236, 350), (232, 404)], w=24)
    return s


def wash_face(expr):
    def make():
        s = Svg(*BODY)
        face(s, HEAD_C[0], HEAD_C[1], HEAD_R, "front", expr)
        return s
    return make


def wash_eyes_closed():
    s = Svg(*BODY)
    t = Svg(*BODY)
    eyes = head(t, HEAD_C[0], HEAD_C[1], HEAD_R, "front")
    eyes_closed(s, eyes, HEAD_R)
    return s


def _arm_pic(points, held=None, angle=0, extra=None):
    """An arm frame: points in body px (shoulder first); held: 'powder' or 'bottle'."""
    def make():
        s = Svg(*ARMC)
        s.group("translate(%g %g)" % (-ARM_OFF[0], -ARM_OFF[1]))
        pts = [SHOULDER] + points
        hx, hy = pts[-1]
        if held and extra:
            extra(s, hx, hy)
        if held == "powder":
            s.group("rotate(%g %g %g)" % (angle, hx, hy))
            powder_box(s, hx - 26, hy - 44, 52, 68)
            s.end()
        elif held == "bottle":
            s.group("rotate(%g %g %g)" % (angle, hx, hy))
            bottle(s, hx - 22, hy - 52, 44, 74)
            s.end()
        arm(s, pts, w=24)
        s.end()
        return s
    return make


def powder_fall(n):
    def f(s, hx, hy):
        for k in range(n):
            x = hx - 40 - (k % 3) * 9
            y = hy + 10 + k * 11
            s.add(circle(x, y, 4.5).replace("/>", ' fill="white" %s/>' % s.stroke_attrs(2.5)))
            s.add(circle(x + 10, y + 5, 3.5).replace("/>", ' fill="#BFE9FF" %s/>' % s.stroke_attrs(2.5)))
    return f


def liquid_stream(length):
    def f(s, hx, hy):
        d = "M%g %g Q%g %g %g %g" % (hx - 50, hy - 8, hx - 62, hy + length * .4, hx - 58, hy + length)
        s.add('<path d="%s" fill="none" stroke="%s" stroke-width="16" stroke-linecap="round"/>' % (d, OUT))
        s.add('<path d="%s" fill="none" stroke="#C9A2FF" stroke-width="8" stroke-linecap="round"/>' % d)
        for k in range(3):
            s.add(circle(hx - 66 + k * 10, hy + length + 6 + (k % 2) * 6, 5).replace(
                "/>", ' fill="#C9A2FF" %s/>' % s.stroke_attrs(3)))
    return f


ARMS = {
    "Cloth_wash_moving_hand_1.png": _arm_pic([(72, 350), (80, 404)]),
    "Cloth_wash_moving_hand_21.png": _arm_pic([(50, 230), (40, 170)]),
    "Cloth_wash_moving_hand_22.png": _arm_pic([(30, 250), (-22, 226)]),
    "Cloth_wash_moving_hand_23.png": _arm_pic([(24, 290), (-44, 300)]),
    "Cloth_wash_moving_hand_24.png": _arm_pic([(44, 330), (6, 370)]),
    "Cloth_wash_hand_powder_0.png": _arm_pic([(40, 300), (16, 250)], "powder", 0),
    "Cloth_wash_hand_powder_1.png": _arm_pic([(30, 270), (-16, 228)], "powder", -45),
    "Cloth_wash_hand_powder_2.png": _arm_pic([(30, 270), (-16, 228)], "powder", -95,
                                             powder_fall(4)),
    "Cloth_wash_hand_powder_3.png": _arm_pic([(30, 270), (-20, 226)], "powder", -120,
                                             powder_fall(7)),
    "Cloth_wash_hand_lequid_1.png": _arm_pic([(36, 280), (-6, 238)], "bottle", -30),
    "Cloth_wash_hand_lequid_2.png": _arm_pic([(30, 270), (-16, 230)], "bottle", -80,
                                             liquid_stream(40)),
    "Cloth_wash_hand_lequid_3.png": _arm_pic([(30, 270), (-18, 228)], "bottle", -105,
                                             liquid_stream(70)),
}

PICTURES = {
    "ClothWash_baground.png": background,
    "Machine_11.png": lambda: machine(11),
    "Machine_1.png": lambda: machine(1),
    "Machine_door_open.png": door_open,
    "Machine_door_close.png": door_close,
    "Machine_on_btn.png": lambda: start_button(True),
    "Machine_off_btn.png": lambda: start_button(False),
    "Cloth_basket_blue_1.png": lambda: basket_back(BASKET_BLUE, 28, 12),
    "Cloth_basket_blue_2.png": lambda: basket_front(BASKET_BLUE),
    "Cloth_basket_red_1.png": lambda: basket_back(BASKET_RED, -1, 18),
    "Cloth_basket_red_2.png": lambda: basket_front(BASKET_RED),
    "Powder.png": powder,
    "Frame_panel.png": frame_panel,
    "nirma.png": nirma,
    "clock_bg.png": clock_bg,
    "clock_hour.png": clock_hour,
    "clock_hour copy.png": clock_sweep,
    "Clowth_wash_body.png": body,
    "Clowth_wash_face_1.png": wash_face("smile"),
    "Clowth_wash_face_3.png": wash_face("open"),
    "Clowth_wash_Eyes_close.png": wash_eyes_closed,
}
for k in range(1, 5):
    PICTURES["Machine_inside_%d.png" % k] = (lambda k=k: drum(k))
for i in range(1, 11):
    PICTURES["ClothWash_Cloth_%d.png" % i] = wash_cloth(i)
PICTURES.update(ARMS)

if __name__ == "__main__":
    run(PICTURES)
