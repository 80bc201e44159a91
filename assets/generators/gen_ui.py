#!/usr/bin/env python3
"""Buttons, the hand pointer, popups, the lock, the phone frame and the particle textures.
Usage: gen_ui.py OUTDIR | --list"""
import math
import os

from svgkit import (Svg, OUT, WHITE, BUTTON, RED_MARK, GREEN, YELLOW, hi, sh, mix, rect,
                    circle, ellipse, path, poly, rounded_poly, star_points, smooth, letters,
                    text_width, run, SKIN, SKIN_SHADE)
from parts import round_button, symbol, heart_d, sparkle

B = 100  # settings buttons: 100 x 100, the panels fan them out 120 apart


def button(sym, size=B, face=BUTTON, extra=None):
    def make():
        s = Svg(size, size)
        c = size / 2
        round_button(s, c, c - 2, size * .44, face)
        sym(s, c, c - 2, size * .44)
        if extra:
            extra(s, c, c - 2, size * .44)
        return s
    return make


def gear(s, c, cy, r):
    n = 8
    pts = []
    for i in range(n * 2):
        a = math.pi * i / n
        rr = r * (.66 if i % 2 == 0 else .5)
        for da in (-.16, .16):
            pts.append((c + rr * math.cos(a + da), cy + rr * math.sin(a + da)))
    symbol(s, rounded_poly(pts, 3))
    s.add(circle(c, cy, r * .2).replace("/>", ' fill="%s" %s/>' % (BUTTON, s.stroke_attrs())))


def menu(s, c, cy, r):
    for k in (-1, 0, 1):
        symbol(s, rounded_poly([(c - r * .5, cy + k * r * .36 - 7), (c + r * .5, cy + k * r * .36 - 7),
                                (c + r * .5, cy + k * r * .36 + 7), (c - r * .5, cy + k * r * .36 + 7)], 6))


def speaker(s, c, cy, r, waves=True):
    d = poly([(c - r * .55, cy - r * .2), (c - r * .3, cy - r * .2), (c + r * .05, cy - r * .5),
              (c + r * .05, cy + r * .5), (c - r * .3, cy + r * .2), (c - r * .55, cy + r * .2)])
    symbol(s, rounded_poly([(c - r * .55, cy - r * .2), (c - r * .3, cy - r * .2),
                            (c + r * .05, cy - r * .5), (c + r * .05, cy + r * .5),
                            (c - r * .3, cy + r * .2), (c - r * .55, cy + r * .2)], 4))
    if waves:
        for k, rr in enumerate((.28, .5)):
            a = "M%g %g A%g %g 0 0 1 %g %g" % (c + r * .2, cy - r * rr, r * rr, r * rr,
                                               c + r * .2, cy + r * rr)
            s.stroke(a, width=17)
            s.stroke(a, color=WHITE, width=8)


def sound_on(s, c, cy, r):
    speaker(s, c, cy, r)


def sound_off(s, c, cy, r):
    speaker(s, c - r * .08, cy, r, waves=False)
    # a red stroke across the button: sound is off
    s.stroke("M%g %g L%g %g" % (c - r * .62, cy + r * .62, c + r * .62, cy - r * .62), width=17)
    s.stroke("M%g %g L%g %g" % (c - r * .62, cy + r * .62, c + r * .62, cy - r * .62),
             color=RED_MARK, width=8)


def more(s, c, cy, r):
    q = r * .3
    for dx in (-1, 1):
        for dy in (-1, 1):
            x, y = c + dx * q * 1.1, cy + dy * q * 1.1
            symbol(s, rounded_poly([(x - q * .8, y - q * .8), (x + q * .8, y - q * .8),
                                    (x + q * .8, y + q * .8), (x - q * .8, y + q * .8)], 6))


def share(s, c, cy, r):
    p = [(c + r * .42, cy - r * .42), (c - r * .4, cy), (c + r * .42, cy + r * .42)]
    s.stroke("M%g %g L%g %g L%g %g" % (p[0] + p[1] + p[2]), width=18)
    s.stroke("M%g %g L%g %g L%g %g" % (p[0] + p[1] + p[2]), color=WHITE, width=8)
    for x, y in p:
        symbol(s, "M%g %g m-1 0 a%g %g 0 1 0 2 0 a%g %g 0 1 0 -2 0" % (x, y, 1, 1, 1, 1))
        s.add(circle(x, y, r * .2).replace("/>", ' fill="white" %s/>' % s.stroke_attrs()))


def star(s, c, cy, r):
    symbol(s, rounded_poly(star_points(c, cy + r * .04, r * .62, r * .27), 4))


def house(s, c, cy, r):
    symbol(s, rounded_poly([(c, cy - r * .6), (c + r * .62, cy - r * .02), (c + r * .44, cy - r * .02),
                            (c + r * .44, cy + r * .52), (c - r * .44, cy + r * .52),
                            (c - r * .44, cy - r * .02), (c - r * .62, cy - r * .02)], 5))
    s.add(rect(c - r * .13, cy + r * .12, r * .26, r * .4, 4).replace(
        "/>", ' fill="%s" %s/>' % (BUTTON, s.stroke_attrs(4))))


def arrow(direction):
    def f(s, c, cy, r):
        k = direction
        symbol(s, rounded_poly([(c + k * r * .62, cy), (c + k * r * .02, cy - r * .55),
                                (c + k * r * .02, cy - r * .24), (c - k * r * .55, cy - r * .24),
                                (c - k * r * .55, cy + r * .24), (c + k * r * .02, cy + r * .24),
                                (c + k * r * .02, cy + r * .55)], 5))
    return f


def cross(s, c, cy, r):
    q = r * .36
    for w, col in ((26, OUT), (14, WHITE)):
        s.stroke("M%g %g L%g %g" % (c - q, cy - q, c + q, cy + q), color=col, width=w)
        s.stroke("M%g %g L%g %g" % (c + q, cy - q, c - q, cy + q), color=col, width=w)


def camera(s, c, cy, r):
    symbol(s, rounded_poly([(c - r * .62, cy - r * .32), (c - r * .25, cy - r * .32),
                            (c - r * .16, cy - r * .48), (c + r * .16, cy - r * .48),
                            (c + r * .25, cy - r * .32), (c + r * .62, cy - r * .32),
                            (c + r * .62, cy + r * .44), (c - r * .62, cy + r * .44)], 7))
    s.add(circle(c, cy + r * .05, r * .26).replace("/>", ' fill="%s" %s/>' % (BUTTON, s.stroke_attrs())))
    s.add(circle(c - r * .08, cy - r * .04, r * .08).replace("/>", ' fill="white"/>'))
    s.add(circle(c + r * .44, cy - r * .16, r * .06).replace("/>", ' fill="%s"/>' % OUT))


def video(s, c, cy, r):
    symbol(s, rounded_poly([(c - r * .6, cy - r * .38), (c + r * .6, cy - r * .38),
                            (c + r * .6, cy + r * .42), (c - r * .6, cy + r * .42)], 9))
    s.add(path(rounded_poly([(c - r * .16, cy - r * .2), (c + r * .28, cy + r * .02),
                             (c - r * .16, cy + r * .24)], 3)).replace(
        "/>", ' fill="%s" %s/>' % (RED_MARK, s.stroke_attrs(4))))


def levels(s, c, cy, r):
    q = r * .22
    for dx in (-1, 0, 1):
        for dy in (-1, 1):
            x, y = c + dx * q * 2.1, cy + dy * q * 1.1
            symbol(s, rounded_poly([(x - q * .8, y - q * .8), (x + q * .8, y - q * .8),
                                    (x + q * .8, y + q * .8), (x - q * .8, y + q * .8)], 4), width=4)


def facebook(s, c, cy, r):
    d = ("M%g %g L%g %g Q%g %g %g %g L%g %g L%g %g L%g %g L%g %g L%g %g L%g %g L%g %g "
         "L%g %g L%g %g Q%g %g %g %g Z") % (
        c + r * .06, cy + r * .62, c + r * .06, cy + r * .02, c + r * .06, cy + r * .02,
        c + r * .06, cy + r * .02, c - r * .16, cy + r * .02, c - r * .16, cy - r * .2,
        c + r * .06, cy - r * .2, c + r * .06, cy - r * .32, c + r * .06, cy - r * .32,
        c + r * .06, cy - r * .32, c + r * .06, cy - r * .32, c + r * .36, cy - r * .62,
        c + r * .36, cy - r * .4, c + r * .3, cy - r * .4, c + r * .3, cy - r * .4)
    pts = [(c + r * .08, cy + r * .62), (c + r * .08, cy + r * .04), (c - r * .16, cy + r * .04),
           (c - r * .16, cy - r * .2), (c + r * .08, cy - r * .2), (c + r * .08, cy - r * .36),
           (c + r * .16, cy - r * .56), (c + r * .38, cy - r * .6), (c + r * .38, cy - r * .38),
           (c + r * .32, cy - r * .38), (c + r * .3, cy - r * .3), (c + r * .3, cy - r * .2),
           (c + r * .38, cy - r * .2), (c + r * .36, cy + r * .04), (c + r * .3, cy + r * .04),
           (c + r * .3, cy + r * .62)]
    symbol(s, rounded_poly(pts, 3))


def bird_symbol(s, c, cy, r):
    # a round little bird facing right: tail, body, wing, beak, eye
    symbol(s, poly([(c - r * .3, cy + r * .05), (c - r * .68, cy - r * .2), (c - r * .6, cy + r * .22)]), width=4)
    symbol(s, rounded_poly([(c + r * .44, cy - r * .18), (c + r * .68, cy - r * .1), (c + r * .44, cy + r * .02)], 2), width=4)
    s.add(ellipse(c, cy, r * .46, r * .38).replace("/>", ' fill="white" %s/>' % s.stroke_attrs(4)))
    s.add(path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (c - r * .3, cy - r * .02, c - r * .05, cy - r * .42,
                                                      c + r * .12, cy - r * .02, c - r * .05, cy + r * .12,
                                                      c - r * .3, cy - r * .02)).replace(
        "/>", ' fill="#D4ECFB" %s/>' % s.stroke_attrs(3)))
    s.add(circle(c + r * .2, cy - r * .12, r * .06).replace("/>", ' fill="%s"/>' % OUT))


def heart(s, c, cy, r):
    symbol(s, heart_d(c, cy + r * .06, r * .5))


# ---------------------------------------------------------------- other pictures
POINTER = (238, 206)  # the hand pointer's picture; the hand lies towards its lower left corner


def pointer_tip():
    """The fingertip's pixel in the hand pointer's picture, from the data file beside it."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "handPointer.tip"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                x, y = (float(v) for v in line.split())
                return x, y
    raise SystemExit("handPointer.tip names no fingertip")


def hand_pointer():
    """A hand whose index finger points to the lower left, its tip at the pixel that
    handPointer.tip names, far out from the picture's centre: the screens place and turn the
    picture by its centre, and the finger reaches out from there to the thing it shows. The
    rotations the screens use turn it towards its target: -45 down, -140 right, 30 left,
    210 right, -40 down, flipped 140 left, flipped 60 down. The fingertip is the picture's
    farthest point from its centre."""
    W, H = POINTER
    s = Svg(W, H)
    tx, ty = pointer_tip()
    # The finger, drawn pointing up with the tip at (60.5, 7), just inside its outline, is
    # turned to point from the centre out through the tip.
    tip = (tx + .5, ty + .5)
    angle = math.degrees(math.atan2(tip[1] - H / 2, tip[0] - W / 2)) + 90
    s.group("translate(%g %g) rotate(%g) scale(0.8) translate(-60.5 -7)" % (tip[0], tip[1], angle))
    # index finger, fist with the knuckles of the curled fingers, thumb across the front,
    # sleeve cuff
    sk, dk = SKIN, SKIN_SHADE
    s.shape(path(rounded_poly([(50, 8), (71, 8), (71, 72), (50, 72)], 10)), sk, dark=dk)
    s.shape(path(rounded_poly([(44, 56), (98, 56), (98, 104), (46, 106)], 16)), sk, dark=dk)
    for y in (70, 84):
        s.stroke("M76 %d Q86 %d 96 %d" % (y, y + 3, y), width=4)
    s.stroke("M74 58 L74 100", width=4)
    s.group("rotate(24 50 76)")
    s.shape(path(rounded_poly([(30, 66), (70, 66), (70, 84), (30, 84)], 9)), sk, dark=dk)
    s.end()
    s.shape(path(rounded_poly([(44, 100), (100, 100), (100, 124), (44, 124)], 7)), "#56CCF2")
    s.add(ellipse(58, 16, 5, 4).replace("/>", ' fill="white" opacity="0.7"/>'))
    s.end()
    return s


def lock():
    s = Svg(120, 140)
    s.stroke("M34 66 L34 44 A26 26 0 0 1 86 44 L86 66", width=26)
    s.stroke("M34 66 L34 44 A26 26 0 0 1 86 44 L86 66", color="#C9D3DF", width=14)
    s.shape(rect(14, 60, 92, 72, 18), YELLOW)
    s.add(circle(60, 90, 10).replace("/>", ' fill="%s"/>' % OUT))
    s.add(rect(55, 92, 10, 22, 5).replace("/>", ' fill="%s"/>' % OUT))
    return s


def rate_popup():
    s = Svg(600, 420)
    s.add(rect(14, 34, 576, 380, 48).replace("/>", ' fill="%s" opacity="0.25"/>' % OUT))
    s.shape(rect(8, 24, 576, 380, 48), "#FFF4D6", hl=8, sd=14)
    s.add(rect(32, 48, 528, 170, 34).replace("/>", ' fill="#FFE3A3" opacity="0.6"/>'))
    # a heart peeking over the top edge
    s.shape(path(heart_d(296, 52, 44)), "#FF5E7E")
    s.add(ellipse(278, 30, 10, 6).replace("/>", ' fill="white" opacity="0.7"/>'))
    for x, y, r in ((70, 340, 9), (520, 330, 7), (540, 90, 8), (60, 100, 6)):
        sparkle(s, x, y, r * 2, YELLOW)
    return s


def rate_title():
    """Five stars: 'rate us' without words."""
    s = Svg(440, 110)
    for i in range(5):
        cx = 52 + i * 84
        cy = 58 - (8 if i == 2 else (4 if i in (1, 3) else 0))
        r = 40 if i == 2 else 36
        s.shape(path(rounded_poly(star_points(cx, cy, r, r * .45), 5)), YELLOW)
    return s


def rateus_button():
    s = Svg(230, 120)
    s.add(rect(10, 16, 212, 96, 48).replace("/>", ' fill="%s" opacity="0.25"/>' % OUT))
    s.shape(rect(6, 8, 212, 96, 48), GREEN)
    s.add(ellipse(70, 30, 38, 9).replace("/>", ' fill="white" opacity="0.5"/>'))
    symbol(s, heart_d(78, 58, 26))
    symbol(s, rounded_poly(star_points(150, 58, 30, 13), 4))
    return s


def phone():
    """Rose gold phone, portrait; the screens rotate it by 90 degrees. Its screen hole is
    transparent and 690 x 1296 px, the size of the photo under it (0.7 x 1024 by 0.5 x 768
    design units) divided by the frame's scale 0.55, less a few px of overlap."""
    W, H = 790, 1560
    s = Svg(W, H)
    body = rect(6, 6, W - 12, H - 12, 110)
    hole = rect((W - 690) / 2, (H - 1296) / 2, 690, 1296, 10)
    cid = s.uid("h")
    # the body with the screen cut out (even-odd path)
    x0, y0 = (W - 690) / 2, (H - 1296) / 2
    d = ("M116 6 H%g A110 110 0 0 1 %g 116 V%g A110 110 0 0 1 %g %g H116 A110 110 0 0 1 6 %g "
         "V116 A110 110 0 0 1 116 6 Z M%g %g V%g H%g V%g Z") % (
        W - 116, W - 6, H - 116, W - 116, H - 6, H - 116, x0, y0, y0 + 1296, x0 + 690, y0)
    s.shape('<path d="%s" fill-rule="evenodd"/>' % d, "#E8B4A0", hl=10, sd=16)
    s.add('<path d="%s" fill="none" stroke="#2A2233" stroke-width="16" fill-rule="evenodd"/>'
          % ("M%g %g V%g H%g V%g Z" % (x0 - 8, y0 - 8, y0 + 1304, x0 + 698, y0 - 8)))
    s.add('<path d="M%g %g V%g H%g V%g Z" fill="none" %s/>' % (
        x0 - 16, y0 - 16, y0 + 1312, x0 + 706, y0 - 16, s.stroke_attrs(5)))
    # speaker, camera, home button
    s.add(rect(W / 2 - 60, 62, 120, 16, 8).replace("/>", ' fill="#3B2F4A"/>'))
    s.add(circle(W / 2 - 110, 70, 10).replace("/>", ' fill="#3B2F4A"/>'))
    s.add(circle(W / 2, H - 70, 44).replace("/>", ' fill="#F4D3C4" %s/>' % s.stroke_attrs(5)))
    s.add(rect(W / 2 - 16, H - 86, 32, 32, 8).replace("/>", ' fill="none" stroke="#C99585" stroke-width="4"/>'))
    # side buttons
    return s


def focus_ring():
    """The highlight that keys, a gamepad and a switch play with: a thick warm yellow ring in
    the game's outline, with a soft glow inside and out, stretched round what it shows. Its
    middle is clear, so the thing it shows stays fully seen."""
    s = Svg(256, 256)
    glow = s.radgrad([(0, "#FFE680", 0), (0.62, "#FFE680", 0), (0.8, "#FFD23F", 0.55), (1, "#FFD23F", 0)])
    s.add('<circle cx="128" cy="128" r="127" fill="%s"/>' % glow)
    s.add('<circle cx="128" cy="128" r="103" fill="none" stroke="%s" stroke-width="30"/>' % OUT)
    s.add('<circle cx="128" cy="128" r="103" fill="none" stroke="#FFC933" stroke-width="19"/>')
    s.add('<circle cx="128" cy="128" r="103" fill="none" stroke="#FFF3B0" stroke-width="5" '
          'stroke-dasharray="28 20"/>')
    return s


def black_bg():
    """The dark backdrop: a see-through navy, so that it dims what lies under it (the rate-us
    popup shows it at full opacity over the level screen) and covers the whole window."""
    s = Svg(1024, 768)
    s.add('<rect width="1024" height="768" fill="#1E1838" fill-opacity="0.72"/>')
    return s


def probe(w, h, label_color):
    """Invisible hit-test pictures: only their size matters; drawn as a faint target."""
    def make():
        s = Svg(w, h)
        s.add(rect(4, 4, w - 8, h - 8, 20).replace("/>", ' fill="%s" fill-opacity="0.18" '
                                                   'stroke="%s" stroke-width="4" '
                                                   'stroke-dasharray="14 10"/>' % (label_color, label_color)))
        s.add(circle(w / 2, h / 2, min(w, h) * .12).replace("/>", ' fill="%s" fill-opacity="0.4"/>' % label_color))
        return s
    return make


def particle_star():
    s = Svg(32, 32)
    g = s.radgrad([(0, "#FFFFFF", 1), (0.5, "#FFFFFF", 0.6), (1, "#FFFFFF", 0)])
    s.add('<circle cx="16" cy="16" r="15" fill="%s"/>' % g)
    s.add('<path d="%s" fill="white"/>' % rounded_poly(star_points(16, 16.5, 15, 5.5), 1.5))
    return s


def play_button():
    s = Svg(320, 170)
    s.add(rect(14, 24, 292, 136, 68).replace("/>", ' fill="%s" opacity="0.25"/>' % OUT))
    s.shape(rect(8, 12, 292, 136, 68), BUTTON)
    s.add(ellipse(90, 38, 52, 11).replace("/>", ' fill="white" opacity="0.55"/>'))
    symbol(s, rounded_poly([(50, 48), (100, 80), (50, 112)], 8))
    size = 86 * 160 / text_width("play", 86)
    w = text_width("play", size)
    x = 120 + (170 - w) / 2
    for d, _ in letters("play", x, 100, size):
        s.add('<path d="%s" fill="white" stroke="%s" stroke-width="13" stroke-linejoin="round" '
              'paint-order="stroke"/>' % (d, OUT))
    return s


PICTURES = {
    "Setting_Setting.png": button(gear),
    "Setting_Menu.png": button(menu),
    "Setting_Sound-On.png": button(sound_on),
    "Setting_Sound-Off.png": button(sound_off),
    "Setting_MORE.png": button(more),
    "Setting_Share.png": button(share),
    "Setting_Rate-Us.png": button(star),
    "Setting_Home.png": button(house),
    "Setting_Next.png": button(arrow(1)),
    "Setting_Previous.png": button(arrow(-1)),
    "Setting_close.png": button(cross, 120),
    "cancel.png": button(cross, 120, face=RED_MARK),
    "Camera-Button.png": button(camera, 110),
    "Video_Ad.png": button(video, 110),
    "level.png": button(levels, 120),
    "Setting_Facebook.png": button(facebook, 110, face="#4267B2"),
    "Twitter_sharing.png": button(bird_symbol, 110, face="#1DA1F2"),
    "handPointer.png": hand_pointer,
    "Level_lock.png": lock,
    "rate_popup.png": rate_popup,
    "rate_title.png": rate_title,
    "rateus_button.png": rateus_button,
    "IPhone_6S_Rose_Gold.png": phone,
    "black_bg.png": black_bg,
    "focus_ring.png": focus_ring,
    "Icon-57.png": probe(180, 180, "#2F80ED"),
    "Cloth_Dry_Clock.png": probe(180, 180, "#5CC96B"),
    "particle_star.png": particle_star,
    "play.png": play_button,
}

if __name__ == "__main__":
    run(PICTURES)
