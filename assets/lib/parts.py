"""Drawing parts shared by several pictures: clothes of every kind and state, limbs, heads and
faces of the one character who does the laundry (a girl with brown hair in two puffs, a
yellow shirt and green dungarees), round UI buttons."""
import math
import random

from svgkit import (OUT, WHITE, SKIN, SKIN_SHADE, HAIR_BROWN, CHEEK, BUTTON, hi, sh, mix,
                    rect, circle, ellipse, path, poly, smooth, rounded_poly, star_points)

SHIRT = "#FFD93D"
DUNGAREE = "#5CC96B"
SHOE = "#E5484D"
WATER = "#8FD3FF"


# ---------------------------------------------------------------- generic
def tube(svg, d, w, color, line=None):
    """A limb: a thick stroke of colour with the outline round it and round ends."""
    lw = svg.line if line is None else line
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, OUT, w + 2 * lw))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" '
            'stroke-linejoin="round"/>' % (d, color, w))
    svg.add('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" '
            'stroke-linejoin="round" opacity="0.9" transform="translate(%g,%g)"/>'
            % (d, hi(color), w * 0.22, -w * 0.16, -w * 0.16))


def clipped(svg, d, fn):
    """Runs fn() with everything it adds clipped to the path d."""
    cid = svg.uid("k")
    svg.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
    svg.add('<g clip-path="url(#%s)">' % cid)
    fn()
    svg.add('</g>')


def filled(svg, d, color, deco=None, line=None, shade=True):
    """A shaded fill of d, decoration clipped inside, outline on top."""
    svg.shape(path(d), color, line=False, shade=shade)
    if deco:
        clipped(svg, d, deco)
    svg.add('<path d="%s" fill="none" %s/>' % (d, svg.stroke_attrs(line)))


# ---------------------------------------------------------------- clothes
def _jitter(points, amount, rnd):
    if not amount:
        return points
    return [(x + rnd.uniform(-amount, amount), y + rnd.uniform(-amount, amount))
            for x, y in points]


def cloth_outline(kind, x, y, w, h):
    """The outline points of a cloth of the given kind filling the box (x, y, w, h)."""
    X = lambda f: x + f * w
    Y = lambda f: y + f * h
    if kind == "tshirt":
        return [(X(.36), Y(0)), (X(.5), Y(.1)), (X(.64), Y(0)), (X(.84), Y(.05)), (X(1), Y(.3)),
                (X(.87), Y(.44)), (X(.77), Y(.36)), (X(.78), Y(1)), (X(.22), Y(1)),
                (X(.23), Y(.36)), (X(.13), Y(.44)), (X(0), Y(.3)), (X(.16), Y(.05))]
    if kind == "jumper":
        return [(X(.36), Y(0)), (X(.5), Y(.09)), (X(.64), Y(0)), (X(.84), Y(.05)), (X(1), Y(.78)),
                (X(.87), Y(.84)), (X(.78), Y(.4)), (X(.79), Y(1)), (X(.21), Y(1)),
                (X(.22), Y(.4)), (X(.13), Y(.84)), (X(0), Y(.78)), (X(.16), Y(.05))]
    if kind == "trousers":
        return [(X(.08), Y(0)), (X(.92), Y(0)), (X(1), Y(1)), (X(.58), Y(1)), (X(.5), Y(.3)),
                (X(.42), Y(1)), (X(0), Y(1))]
    if kind == "shorts":
        return [(X(.06), Y(0)), (X(.94), Y(0)), (X(1), Y(1)), (X(.56), Y(1)), (X(.5), Y(.5)),
                (X(.44), Y(1)), (X(0), Y(1))]
    if kind == "dress":
        return [(X(.3), Y(0)), (X(.4), Y(0)), (X(.5), Y(.1)), (X(.6), Y(0)), (X(.7), Y(0)),
                (X(.76), Y(.24)), (X(.7), Y(.42)), (X(1), Y(1)), (X(0), Y(1)), (X(.3), Y(.42)),
                (X(.24), Y(.24))]
    if kind == "skirt":
        return [(X(.2), Y(0)), (X(.8), Y(0)), (X(1), Y(1)), (X(0), Y(1))]
    if kind == "vest":
        return [(X(.24), Y(0)), (X(.38), Y(0)), (X(.5), Y(.16)), (X(.62), Y(0)), (X(.76), Y(0)),
                (X(.8), Y(.26)), (X(.92), Y(.36)), (X(.94), Y(1)), (X(.06), Y(1)),
                (X(.08), Y(.36)), (X(.2), Y(.26))]
    if kind == "towel":
        return [(X(0), Y(0)), (X(1), Y(0)), (X(1), Y(1)), (X(0), Y(1))]
    if kind == "hoodie":
        return [(X(.3), Y(.02)), (X(.5), Y(-.02)), (X(.7), Y(.02)), (X(.86), Y(.1)),
                (X(1), Y(.8)), (X(.87), Y(.86)), (X(.79), Y(.44)), (X(.8), Y(1)), (X(.2), Y(1)),
                (X(.21), Y(.44)), (X(.13), Y(.86)), (X(0), Y(.8)), (X(.14), Y(.1))]
    raise ValueError(kind)


def cloth(svg, kind, x, y, w, h, color, deco=None, state="dry", seed=1, line=None):
    """Draws a cloth. state: "dry", "wet" (darker, dripping), or "crumpled1".."crumpled3"
    (1 is the most crumpled), "smooth" (ironed, with a sparkle)."""
    rnd = random.Random(seed)
    crumple = {"crumpled1": 3, "crumpled2": 2, "crumpled3": 1}.get(state, 0)
    pts = cloth_outline(kind, x, y, w, h)
    pts = _jitter(pts, crumple * min(w, h) * 0.025, rnd)
    d = rounded_poly(pts, min(w, h) * 0.07)
    base = color
    if state == "wet":
        base = mix(color, "#1B2451", 0.22)
    elif crumple:
        base = mix(color, OUT, 0.04 * crumple)

    def inside():
        if deco:
            deco(svg, x, y, w, h, base)
        if kind == "trousers":
            svg.stroke("M%g %g L%g %g" % (x + .08 * w, y + .1 * h, x + .92 * w, y + .1 * h),
                       color=sh(base), width=3)
            svg.stroke("M%g %g L%g %g" % (x + .5 * w, y + .1 * h, x + .5 * w, y + .3 * h),
                       color=sh(base), width=3)
        if kind in ("shorts", "skirt"):
            svg.stroke("M%g %g L%g %g" % (x, y + .16 * h, x + w, y + .16 * h),
                       color=sh(base), width=3)
        if kind == "hoodie":
            svg.add('<path d="M%g %g Q%g %g %g %g" fill="none" %s/>' % (
                x + .34 * w, y + .04 * h, x + .5 * w, y + .32 * h, x + .66 * w, y + .04 * h,
                svg.stroke_attrs(3, sh(base))))
            svg.add(path(rounded_poly([(x + .34 * w, y + .62 * h), (x + .66 * w, y + .62 * h),
                                        (x + .7 * w, y + .84 * h), (x + .3 * w, y + .84 * h)],
                                       6)).replace("/>", ' fill="%s" %s/>' % (
                                           sh(base), svg.stroke_attrs(3, mix(sh(base), OUT, .3)))))
        if kind == "towel":
            for f in (.14, .2, .8, .86):
                svg.add('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
                        % (x, y + f * h, w, .03 * h, WHITE))
        if state == "wet":
            for i in range(5):
                cx = x + w * rnd.uniform(.2, .8)
                cy = y + h * rnd.uniform(.2, .9)
                svg.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" opacity="0.55"/>'
                        % (cx, cy, w * rnd.uniform(.06, .12), h * rnd.uniform(.04, .07),
                           mix(base, "#1B2451", .25)))
        if crumple:
            for i in range(2 + 4 * crumple):
                cx = x + w * rnd.uniform(.18, .82)
                cy = y + h * rnd.uniform(.15, .9)
                ln = min(w, h) * rnd.uniform(.12, .22)
                a = rnd.uniform(0, math.pi)
                dx, dy = math.cos(a) * ln / 2, math.sin(a) * ln / 2
                svg.add('<path d="M%g %g Q%g %g %g %g" fill="none" %s/>' % (
                    cx - dx, cy - dy, cx + dy * .5, cy - dx * .5, cx + dx, cy + dy,
                    svg.stroke_attrs(2 + crumple, mix(base, OUT, .45))))
            for i in range(crumple):
                cx = x + w * rnd.uniform(.25, .75)
                cy = y + h * rnd.uniform(.3, .8)
                svg.add(ellipse(cx, cy, w * .12, h * .07).replace(
                    "/>", ' fill="%s" opacity="0.5" transform="rotate(%d %g %g)"/>'
                    % (mix(base, OUT, .3), rnd.randint(-40, 40), cx, cy)))
    filled(svg, d, base, inside, line=line)
    if state == "smooth":
        sparkle(svg, x + w * .78, y + h * .22, min(w, h) * .13)
    return d


def drips(svg, x, y, w, n, seed=3, length=30):
    """Water drops under a wet cloth's hem (y is the hem)."""
    rnd = random.Random(seed)
    for i in range(n):
        cx = x + w * (i + .5) / n + rnd.uniform(-w * .05, w * .05)
        cy = y + rnd.uniform(.3, 1.0) * length
        r = rnd.uniform(4.5, 7)
        d = "M%g %g Q%g %g %g %g A%g %g 0 1 1 %g %g Q%g %g %g %g Z" % (
            cx, cy - 2.4 * r, cx + .2 * r, cy - 1.3 * r, cx + r * .95, cy - .2 * r,
            r, r, cx - r * .95, cy - .2 * r, cx - .2 * r, cy - 1.3 * r, cx, cy - 2.4 * r)
        svg.add(path(d).replace("/>", ' fill="%s" %s/>' % (WATER, svg.stroke_attrs(3))))
        svg.add(circle(cx - r * .35, cy - r * .1, r * .28).replace("/>", ' fill="white"/>'))


def sparkle(svg, cx, cy, r, color=WHITE):
    pts = star_points(cx, cy, r, r * .28, n=4, rot=-90)
    svg.add(path(poly(pts)).replace("/>", ' fill="%s" %s/>' % (color, svg.stroke_attrs(3))))


# decorations: functions (svg, x, y, w, h, base) drawn inside a cloth
def deco_stripes(color=WHITE, n=4, start=.35):
    def f(svg, x, y, w, h, base):
        for i in range(n):
            yy = y + h * (start + i * (1 - start) / n)
            svg.add('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>'
                    % (x - 5, yy, w + 10, h * (1 - start) / n / 2.2, color))
    return f


def deco_dots(color=WHITE, r=.05, seed=5):
    def f(svg, x, y, w, h, base):
        rnd = random.Random(seed)
        for j in range(6):
            for i in range(6):
                cx = x + w * (i + .5 + (j % 2) * .5) / 6
                cy = y + h * (j + .5) / 6
                svg.add(circle(cx, cy, min(w, h) * r).replace("/>", ' fill="%s"/>' % color))
    return f


def deco_heart(color=WHITE, fy=.58, fs=.22):
    def f(svg, x, y, w, h, base):
        cx, cy, s = x + w / 2, y + h * fy, min(w, h) * fs
        svg.add(path(heart_d(cx, cy, s)).replace("/>", ' fill="%s" %s/>' % (color, svg.stroke_attrs(3))))
    return f


def deco_star(color=WHITE, fy=.58, fs=.2):
    def f(svg, x, y, w, h, base):
        pts = star_points(x + w / 2, y + h * fy, min(w, h) * fs, min(w, h) * fs * .45)
        svg.add(path(rounded_poly(pts, 2)).replace("/>", ' fill="%s" %s/>' % (color, svg.stroke_attrs(3))))
    return f


def deco_pocket(color=None):
    def f(svg, x, y, w, h, base):
        c = color or hi(base)
        svg.add(path(rounded_poly([(x + .56 * w, y + .5 * h), (x + .72 * w, y + .5 * h),
                                   (x + .72 * w, y + .66 * h), (x + .56 * w, y + .66 * h)], 4))
                .replace("/>", ' fill="%s" %s/>' % (c, svg.stroke_attrs(3))))
    return f


def deco_flowers(color=WHITE):
    def f(svg, x, y, w, h, base):
        for fx, fy in ((.3, .55), (.62, .7), (.45, .85), (.7, .5), (.22, .8)):
            cx, cy, r = x + w * fx, y + h * fy, min(w, h) * .05
            for k in range(5):
                a = k * 2 * math.pi / 5
                svg.add(circle(cx + r * math.cos(a), cy + r * math.sin(a), r * .75)
                        .replace("/>", ' fill="%s"/>' % color))
            svg.add(circle(cx, cy, r * .6).replace("/>", ' fill="#FFD93D"/>'))
    return f


def combine(*fs):
    def f(*a):
        for g in fs:
            g(*a)
    return f


def heart_d(cx, cy, s):
    return ("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
        cx, cy + s * .9,
        cx - s * 1.4, cy + s * .1, cx - s * .9, cy - s * 1.0, cx, cy - s * .4,
        cx + s * .9, cy - s * 1.0, cx + s * 1.4, cy + s * .1, cx, cy + s * .9))


# ---------------------------------------------------------------- the character
def hair_back(svg, cx, cy, r, view="front"):
    """Hair behind the head: two round puffs at the sides. Seen from the side (turned to the
    viewer's left) the far puff hides mostly behind the head and the near one sits further
    back; from behind both show whole."""
    if view == "side":
        svg.shape(circle(cx - r * .74, cy - r * .6, r * .36), HAIR_BROWN)
        svg.shape(circle(cx + r * 1.02, cy - r * .2, r * .44), HAIR_BROWN)
        return
    for sx in (-1, 1):
        svg.shape(circle(cx + sx * r * 1.02, cy - r * .25, r * .42), HAIR_BROWN)


def hair_ties(svg, cx, cy, r, view="front"):
    """The yellow bobbles where the puffs meet the head."""
    spots = {"side": [(cx + r * .84, cy - r * .36)],
             "back": [(cx - r * .86, cy - r * .36), (cx + r * .86, cy - r * .36)]}.get(
        view, [(cx - r * .9, cy - r * .34), (cx + r * .9, cy - r * .34)])
    for x, y in spots:
        svg.add(circle(x, y, r * .13).replace("/>", ' fill="%s" %s/>' % (SHIRT, svg.stroke_attrs(4))))


def _head_side(svg, cx, cy, r):
    """Three-quarter view turned to the viewer's left: the face fills the left of the head, a
    round cheek bulges out at the lower left, the hair covers the back of the head down to the
    nape behind the ear, and the ear sits right of the middle."""
    outline = smooth([(cx, cy - r), (cx + r * .72, cy - r * .7), (cx + r, cy),
                      (cx + r * .7, cy + r * .72), (cx + r * .05, cy + r * 1.0),
                      (cx - r * .62, cy + r * .86), (cx - r * 1.04, cy + r * .34),
                      (cx - r * .98, cy - r * .3), (cx - r * .66, cy - r * .78)], t=.75)
    svg.shape(path(outline), SKIN, line=False, light=hi(SKIN), dark=SKIN_SHADE)
    hair = smooth([(cx - r * 1.3, cy - r * 1.3), (cx - r * 1.2, cy - r * .2),
                   (cx - r * .98, cy - r * .22), (cx - r * .78, cy - r * .5),
                   (cx - r * .54, cy - r * .38), (cx - r * .26, cy - r * .58),
                   (cx + r * .04, cy - r * .44), (cx + r * .3, cy - r * .3),
                   (cx + r * .42, cy + r * .04), (cx + r * .54, cy + r * .46),
                   (cx + r * .66, cy + r * .8), (cx + r * 1.3, cy + r * 1.3),
                   (cx + r * 1.4, cy - r * 1.3)], t=.55)
    clipped(svg, outline, lambda: (
        svg.shape(path(hair), HAIR_BROWN, line=False),
        svg.add('<path d="%s" fill="none" %s/>' % (hair, svg.stroke_attrs()))))
    svg.add('<path d="%s" fill="none" %s/>' % (outline, svg.stroke_attrs()))
    # the ear, over the hairline
    svg.shape(ellipse(cx + r * .5, cy + r * .18, r * .15, r * .21), SKIN, light=hi(SKIN),
              dark=SKIN_SHADE)
    svg.stroke("M%g %g Q%g %g %g %g" % (cx + r * .48, cy + r * .08, cx + r * .56, cy + r * .18,
                                         cx + r * .47, cy + r * .28), color=SKIN_SHADE, width=3)
    hair_ties(svg, cx, cy, r, "side")
    # the nose, a little bump pointing left
    svg.add(path("M%g %g Q%g %g %g %g" % (cx - r * .5, cy + r * .3, cx - r * .72, cy + r * .4,
                                          cx - r * .5, cy + r * .48)).replace(
        "/>", ' fill="%s" %s/>' % (SKIN_SHADE, svg.stroke_attrs(4))))
    # eyes: the near one whole, the far one narrower, both looking left
    return [(cx - r * .14, cy + r * .08, 1.0), (cx - r * .78, cy + r * .06, .56)]


def _head_back(svg, cx, cy, r):
    """Seen from behind: all hair, the ears peeking out at the sides, a parting, the hair
    combed up into the two puffs with their ties."""
    for sx in (-1, 1):
        svg.shape(ellipse(cx + sx * r * .98, cy + r * .18, r * .17, r * .22), SKIN,
                  light=hi(SKIN), dark=SKIN_SHADE)
    svg.shape(circle(cx, cy, r), HAIR_BROWN)
    line = sh(HAIR_BROWN)
    svg.stroke("M%g %g Q%g %g %g %g" % (cx, cy - r * .98, cx + r * .05, cy - r * .6, cx, cy - r * .25),
               color=line, width=4)
    for sx in (-1, 1):
        for y0, bend in ((-.66, -.1), (-.3, .0)):
            svg.stroke("M%g %g Q%g %g %g %g" % (cx + sx * r * .07, cy + r * y0,
                                                 cx + sx * r * .42, cy + r * (y0 + bend),
                                                 cx + sx * r * .74, cy - r * .36),
                       color=line, width=3)
    hair_ties(svg, cx, cy, r, "back")


def head(svg, cx, cy, r, view="front", look=0.0):
    """The head: puffs, face circle, fringe. view: front, side (three-quarter, turned to the
    viewer's left) or back. Returns the eyes as (x, y, width factor) (for faces)."""
    hair_back(svg, cx, cy, r, view)
    if view == "back":
        _head_back(svg, cx, cy, r)
        return []
    if view == "side":
        return _head_side(svg, cx, cy, r)
    svg.shape(circle(cx, cy, r), SKIN, light=hi(SKIN), dark=SKIN_SHADE)
    # fringe: a cap of hair over the top of the face
    fr = smooth([(cx - r * 1.0, cy - r * .05), (cx - r * .95, cy - r * .6),
                 (cx - r * .45, cy - r * 1.02), (cx + r * .3, cy - r * 1.05),
                 (cx + r * .92, cy - r * .62), (cx + r * 1.0, cy - r * .05),
                 (cx + r * .78, cy - r * .42), (cx + r * .42, cy - r * .5),
                 (cx + r * .1, cy - r * .36), (cx - r * .2, cy - r * .52),
                 (cx - r * .6, cy - r * .46), (cx - r * .86, cy - r * .3)], t=.6)
    svg.shape(path(fr), HAIR_BROWN)
    hair_ties(svg, cx, cy, r, view)
    e = r * .38
    return [(cx - e + look, cy + r * .1, 1.0), (cx + e + look, cy + r * .1, 1.0)]


def eyes_open(svg, eyes, r, look=(0, 0)):
    """Open eyes at the (x, y, width factor) places that head() returns."""
    er = r * .19
    for ex, ey, k in eyes:
        ew = er * k
        px = ex + look[0] * ew * .35
        svg.add(ellipse(ex, ey, ew, er * 1.18).replace("/>", ' fill="white" %s/>'
                                                        % svg.stroke_attrs(4)))
        svg.add(ellipse(px, ey + er * .18 + look[1] * er * .3, ew * .68,
                        er * .8).replace("/>", ' fill="%s"/>' % OUT))
        svg.add(circle(px - ew * .22, ey - er * .12 + look[1] * er * .3,
                       er * .26 * min(1, k + .15)).replace("/>", ' fill="white"/>'))
        svg.add(circle(px + ew * .25, ey + er * .45 + look[1] * er * .3,
                       er * .12).replace("/>", ' fill="white"/>'))


def eyes_closed(svg, eyes, r, cover=True, happy=False):
    """Closed eyes. With cover, skin-coloured patches hide open eyes drawn underneath."""
    er = r * .19
    for ex, ey, k in eyes:
        ew = er * k
        if cover:
            svg.add(ellipse(ex, ey, ew * 1.25, er * 1.4).replace("/>", ' fill="%s"/>' % SKIN))
        if happy:
            svg.stroke("M%g %g Q%g %g %g %g" % (ex - ew, ey + er * .3, ex, ey - er * 1.0,
                                                 ex + ew, ey + er * .3), width=5)
        else:
            svg.stroke("M%g %g Q%g %g %g %g" % (ex - ew, ey, ex, ey + er * .9, ex + ew, ey),
                       width=5)
            for j in (-1, 0, 1):
                x0 = ex + j * ew * .6
                svg.stroke("M%g %g L%g %g" % (x0, ey + er * .55, x0 + j * ew * .15,
                                              ey + er * .95), width=3)


def cheeks(svg, eyes, r):
    right = max(e[0] for e in eyes)
    for ex, ey, k in eyes:
        svg.add(ellipse(ex + (-1 if ex < right else 1) * r * .12 * k, ey + r * .38,
                        r * .16 * k, r * .1).replace("/>", ' fill="%s" opacity="0.8"/>' % CHEEK))


def mouth(svg, cx, cy, r, kind="smile"):
    if kind == "smile":
        svg.stroke("M%g %g Q%g %g %g %g" % (cx - r * .22, cy, cx, cy + r * .2, cx + r * .22, cy),
                   width=5)
    elif kind == "open":
        d = "M%g %g Q%g %g %g %g Z" % (cx - r * .3, cy - r * .04, cx, cy + r * .5,
                                       cx + r * .3, cy - r * .04)
        svg.add(path(d).replace("/>", ' fill="#8B2E4A" %s/>' % svg.stroke_attrs(5)))
        svg.add(path("M%g %g Q%g %g %g %g Z" % (cx - r * .14, cy + r * .17, cx,
                                                cy + r * .08, cx + r * .14, cy + r * .17) +
                     "").replace("/>", ' fill="#FF7A8A"/>'))
    elif kind == "focus":
        svg.stroke("M%g %g Q%g %g %g %g" % (cx - r * .16, cy + r * .05, cx, cy - r * .02,
                                             cx + r * .16, cy + r * .05), width=5)
        svg.add(ellipse(cx + r * .1, cy + r * .1, r * .07, r * .06).replace(
            "/>", ' fill="#FF7A8A" %s/>' % svg.stroke_attrs(3)))
    elif kind == "side":
        # a smile seen from the side: its far end tucked in
        svg.stroke("M%g %g Q%g %g %g %g" % (cx - r * .16, cy + r * .02, cx + r * .02, cy + r * .18,
                                             cx + r * .2, cy - r * .02), width=5)


def face(svg, cx, cy, r, view="front", expr="smile", eyes_state="open", look=(0, 0)):
    """A whole head with its face. expr: smile, open, focus."""
    eyes = head(svg, cx, cy, r, view)
    if view == "back":
        return eyes
    cheeks(svg, eyes, r)
    if view == "side":
        look = (-.6, look[1])
    if eyes_state == "open":
        eyes_open(svg, eyes, r, look)
    else:
        eyes_closed(svg, eyes, r, cover=False, happy=(eyes_state == "happy"))
    if view == "side":
        mouth(svg, cx - r * .46, cy + r * .66, r, "side" if expr == "smile" else expr)
        return eyes
    mx = (eyes[0][0] + eyes[1][0]) / 2
    svg.add(ellipse(mx, cy + r * .36, r * .06, r * .045).replace("/>", ' fill="%s"/>' % SKIN_SHADE))
    mouth(svg, mx, cy + r * .55, r, expr)
    return eyes


def torso(svg, cx, top, w, h, other_arm=None, plain=False):
    """Shirt and dungaree dress of the character, the neck at (cx, top). other_arm is an
    optional path of the arm drawn with the body. plain leaves out the buttons and the
    pocket, so that the same body serves for a view from behind."""
    # neck
    svg.add(rect(cx - w * .1, top - 14, w * .2, 28, 6).replace(
        "/>", ' fill="%s" %s/>' % (SKIN_SHADE, svg.stroke_attrs())))
    # shirt
    shirt = rounded_poly([(cx - w * .42, top + 6), (cx + w * .42, top + 6),
                          (cx + w * .5, top + h * .55), (cx - w * .5, top + h * .55)], w * .16)
    svg.shape(path(shirt), SHIRT)
    if other_arm:
        tube(svg, other_arm, w * .2, SKIN)
    # dungaree dress: bib, straps and a flared skirt
    bib = rounded_poly([(cx - w * .28, top + h * .22), (cx + w * .28, top + h * .22),
                        (cx + w * .3, top + h * .5), (cx - w * .3, top + h * .5)], 8)
    sk = rounded_poly([(cx - w * .36, top + h * .46), (cx + w * .36, top + h * .46),
                       (cx + w * .56, top + h), (cx - w * .56, top + h)], 14)
    svg.shape(path(sk), DUNGAREE)
    svg.shape(path(bib), DUNGAREE)
    for sx in (-1, 1):
        svg.stroke("M%g %g L%g %g" % (cx + sx * w * .22, top + h * .24, cx + sx * w * .3, top + 10),
                   color=DUNGAREE, width=10)
        if not plain:
            svg.add(circle(cx + sx * w * .2, top + h * .27, 6).replace(
                "/>", ' fill="%s" %s/>' % (SHIRT, svg.stroke_attrs(3))))
    if plain:
        return
    svg.add(path(rounded_poly([(cx - w * .12, top + h * .3), (cx + w * .12, top + h * .3),
                               (cx + w * .12, top + h * .42), (cx - w * .12, top + h * .42)], 5))
            .replace("/>", ' fill="%s" %s/>' % (hi(DUNGAREE), svg.stroke_attrs(3))))


def legs(svg, cx, top, length, spread, shoe_w=46):
    for sx in (-1, 1):
        x = cx + sx * spread
        tube(svg, "M%g %g L%g %g" % (x, top, x, top + length), 26, SKIN)
        svg.shape(path(rounded_poly([(x - shoe_w * .5 + sx * 6, top + length - 8),
                                     (x + shoe_w * .5 + sx * 6, top + length - 8),
                                     (x + shoe_w * .55 + sx * 10, top + length + 18),
                                     (x - shoe_w * .55 + sx * 2, top + length + 18)], 10)), SHOE)


def arm(svg, pts, w=24, hand_r=None, sleeve=True):
    """An arm through the points (shoulder first) with a round hand at the end; the first
    part is the shirt's short sleeve."""
    d = "M" + " L".join("%g %g" % p for p in pts)
    tube(svg, d, w, SKIN)
    if sleeve and len(pts) >= 2:
        (x0, y0), (x1, y1) = pts[0], pts[1]
        sx, sy = x0 + (x1 - x0) * .42, y0 + (y1 - y0) * .42
        tube(svg, "M%g %g L%g %g" % (x0, y0, sx, sy), w * 1.45, SHIRT)
    hx, hy = pts[-1]
    svg.shape(circle(hx, hy, hand_r or w * .72), SKIN, light=hi(SKIN), dark=SKIN_SHADE)


# ---------------------------------------------------------------- UI buttons
def round_button(svg, cx, cy, r, face=BUTTON):
    svg.add(circle(cx + 2, cy + 6, r).replace("/>", ' fill="%s" opacity="0.25"/>' % OUT))
    svg.shape(circle(cx, cy, r), face)
    svg.add(ellipse(cx - r * .32, cy - r * .52, r * .34, r * .16).replace(
        "/>", ' fill="white" opacity="0.55" transform="rotate(-25 %g %g)"/>' % (cx - r * .32, cy - r * .52)))


def symbol(svg, d, width=None, fill="white"):
    """A white symbol with the outline round it."""
    svg.add(path(d).replace("/>", ' fill="%s" %s/>' % (fill, svg.stroke_attrs(width))))
