"""Small toolkit shared by the picture generators: the palette, the one outline, flat shading
(one highlight and one shade per fill), letters as paths and SVG file writing.

Coordinates are SVG pixels (y grows downwards) at the picture's own size."""
import math
import os
import re

from glyphs import GLYPHS

# ---------------------------------------------------------------- palette
OUT = "#3B2F4A"          # outline colour, everywhere
WHITE = "#FFFFFF"
BLUES = ["#2F80ED", "#56CCF2", "#1E4FA8", "#4FB3BF", "#7B9CFF"]
REDS = ["#EB3B5A", "#FF7A8A", "#F2994A", "#C81D4E", "#FF5E3A"]
BASKET_BLUE = "#3D7FE0"
BASKET_RED = "#E5484D"
SKIN = "#F6C9A0"
SKIN_SHADE = "#E0A878"
HAIR_BROWN = "#6B3E26"
HAIR_BLOND = "#F2C94C"
CHEEK = "#FF9EAA"
SKY_DAY = ("#9BE0FF", "#E8F8FF")
SKY_NIGHT = ("#1B2451", "#3C4A8A")
GRASS = "#7ED957"
WALL = "#FFF4D6"
WOOD = "#D9A066"
MACHINE = "#F4F7FB"
PANEL = "#A9B8CC"
CHROME = "#C9D3DF"
BUTTON = "#FFB84D"
RED_MARK = "#EB3B5A"
YELLOW = "#FFD93D"
GREEN = "#5CC96B"


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Colour a mixed with colour b by the fraction t of b."""
    ra, ga, ba = _rgb(a)
    rb, gb, bb = _rgb(b)
    return "#%02X%02X%02X" % (round(ra + (rb - ra) * t), round(ga + (gb - ga) * t),
                              round(ba + (bb - ba) * t))


def hi(c):
    """The highlight tone of a fill: 35 % white."""
    return mix(c, WHITE, 0.35)


def sh(c):
    """The shade tone of a fill: 25 % outline colour."""
    return mix(c, OUT, 0.25)


# ---------------------------------------------------------------- document
class Svg:
    """An SVG picture being written; elements are plain text."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0
        self.line = 5 if min(w, h) >= 80 else 4

    def uid(self, p="i"):
        self._n += 1
        return "%s%d" % (p, self._n)

    def add(self, *els):
        self.body.extend(els)
        return self

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n<defs>\n%s\n</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, "\n".join(self.defs), "\n".join(self.body)))

    def save(self, path):
        with open(path, "w") as f:
            f.write(self.text())

    # ---- gradients (only backgrounds use them: sky and soft light)
    def lingrad(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("g")
        st = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>'
                     % (o, c, a) for o, c, a in [(s + (1,))[:3] for s in stops])
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s'
                         '</linearGradient>' % (gid, x1, y1, x2, y2, st))
        return "url(#%s)" % gid

    def radgrad(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid("g")
        st = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>'
                     % (o, c, a) for o, c, a in [(s + (1,))[:3] for s in stops])
        self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g">%s</radialGradient>'
                         % (gid, cx, cy, r, st))
        return "url(#%s)" % gid

    # ---- shapes
    def stroke_attrs(self, width=None, color=OUT):
        return ('stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"'
                % (color, self.line if width is None else width))

    def shape(self, el, fill, line=True, width=None, shade=True, light=None, dark=None,
              hl=None, sd=None, extra=""):
        """Draws the element text el (a path, rect, circle or ellipse without fill or
        stroke) filled with fill, with a highlight crescent towards the top left, a shade
        crescent towards the bottom right and the outline on top. hl and sd are the
        crescent widths in pixels (default from the element's size)."""
        if not shade:
            s = el.replace("/>", ' fill="%s" %s %s/>' % (
                fill, self.stroke_attrs(width) if line else "", extra), 1)
            self.body.append(s)
            return self
        sid, cid, mid = self.uid("s"), self.uid("c"), self.uid("m")
        el_id = el.replace("<", '<', 1)
        el_id = re.sub(r"^<(\w+)", r'<\1 id="%s"' % sid, el.strip())
        size = _size_hint(el)
        h = hl if hl is not None else max(2.0, min(12.0, size * 0.07))
        d = sd if sd is not None else max(3.0, min(18.0, size * 0.11))
        light = light or hi(fill)
        dark = dark or sh(fill)
        self.defs.append(el_id)
        self.defs.append('<clipPath id="%s"><use xlink:href="#%s"/></clipPath>' % (cid, sid))
        self.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="-10000" y="-10000" '
                         'width="20000" height="20000"><use xlink:href="#%s" fill="white"/>'
                         '<use xlink:href="#%s" fill="black" transform="translate(%g,%g)"/>'
                         '</mask>' % (mid, sid, sid, -d, -d))
        self.body.append('<g %s>' % extra if extra else '<g>')
        self.body.append('<use xlink:href="#%s" fill="%s"/>' % (sid, light))
        self.body.append('<g clip-path="url(#%s)"><use xlink:href="#%s" fill="%s" '
                         'transform="translate(%g,%g)"/></g>' % (cid, sid, fill, h, h))
        self.body.append('<use xlink:href="#%s" fill="%s" mask="url(#%s)"/>' % (sid, dark, mid))
        if line:
            self.body.append('<use xlink:href="#%s" fill="none" %s/>'
                             % (sid, self.stroke_attrs(width)))
        self.body.append('</g>')
        return self

    def flat(self, el, fill, line=True, width=None, extra=""):
        return self.shape(el, fill, line=line, width=width, shade=False, extra=extra)

    def stroke(self, d, color=OUT, width=None, extra=""):
        """An open line (outline colour by default) with round caps."""
        self.body.append('<path d="%s" fill="none" %s %s/>'
                         % (d, self.stroke_attrs(width, color), extra))
        return self

    def group(self, transform):
        self.body.append('<g transform="%s">' % transform)
        return self

    def end(self):
        self.body.append('</g>')
        return self


def _size_hint(el):
    nums = {}
    for k in ("width", "height", "r", "rx", "ry"):
        m = re.search(r'\b%s="([-\d.]+)"' % k, el)
        if m:
            nums[k] = float(m.group(1))
    if "r" in nums and "width" not in nums and "rx" not in nums:
        return 2 * nums["r"]
    if "width" in nums and "height" in nums:
        return min(nums["width"], nums["height"])
    if "rx" in nums and "ry" in nums and "width" not in nums:
        return 2 * min(nums["rx"], nums["ry"])
    m = re.search(r'\bd="([^"]+)"', el)
    if m:
        vals = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", m.group(1))]
        xs, ys = vals[0::2], vals[1::2]
        if xs and ys:
            return min(max(xs) - min(xs), max(ys) - min(ys))
    return 60.0


# ---------------------------------------------------------------- element shapes
def rect(x, y, w, h, r=0):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" ry="%g"/>' % (x, y, w, h, r, r)


def circle(cx, cy, r):
    return '<circle cx="%g" cy="%g" r="%g"/>' % (cx, cy, r)


def ellipse(cx, cy, rx, ry):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g"/>' % (cx, cy, rx, ry)


def path(d):
    return '<path d="%s"/>' % d


def poly(points, closed=True):
    d = "M" + " L".join("%g %g" % p for p in points)
    return d + (" Z" if closed else "")


def smooth(points, closed=True, t=0.5):
    """A smooth curve through the points (Catmull-Rom turned into cubic Beziers)."""
    n = len(points)
    if n < 3:
        return poly(points, closed)
    pts = list(points)
    d = "M%g %g" % pts[0]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed or i > 0 else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if closed or i + 2 < n else pts[(i + 1) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 3, p1[1] + (p2[1] - p0[1]) * t / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 3, p2[1] - (p3[1] - p1[1]) * t / 3)
        d += " C%.2f %.2f %.2f %.2f %.2f %.2f" % (c1 + c2 + p2)
    return d + (" Z" if closed else "")


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_poly(points, r):
    """A closed polygon with its corners rounded by radius r."""
    n = len(points)
    d = ""
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1) or 1
        l2 = math.hypot(*v2) or 1
        rr = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d += ("M" if i == 0 else " L") + "%.2f %.2f Q%.2f %.2f %.2f %.2f" % (a + p1 + b)
    return d + " Z"


# ---------------------------------------------------------------- letters
_TOK = re.compile(r"[MLQCZHV]|-?\d*\.?\d+(?:e-?\d+)?")


def _glyph_path(d, x0, y0, s):
    out = []
    toks = _TOK.findall(d)
    i = 0
    cmd = None
    cx = cy = 0.0
    while i < len(toks):
        t = toks[i]
        if t in "MLQCZHV":
            cmd = t
            i += 1
            if t == "Z":
                out.append("Z")
            continue
        if cmd == "H":
            cx = float(t)
            out.append("L%.2f %.2f" % (x0 + s * cx, y0 + s * cy))
            i += 1
        elif cmd == "V":
            cy = float(t)
            out.append("L%.2f %.2f" % (x0 + s * cx, y0 + s * cy))
            i += 1
        else:
            n = {"M": 1, "L": 1, "Q": 2, "C": 3}[cmd]
            vals = [float(v) for v in toks[i:i + 2 * n]]
            i += 2 * n
            pts = ["%.2f %.2f" % (x0 + s * vals[k], y0 + s * vals[k + 1])
                   for k in range(0, 2 * n, 2)]
            cx, cy = vals[-2], vals[-1]
            out.append(cmd + " ".join(pts))
            if cmd == "M":
                cmd = "L"
    return " ".join(out)


def text_width(s, size, spacing=0.0):
    return sum(GLYPHS[ch][0] * size + spacing for ch in s) - spacing


def letters(s, x, y, size, spacing=0.0):
    """Path data of each letter of s, baseline at y, starting at x, em size in pixels.
    Returns a list of (path d, advance centre x)."""
    res = []
    for ch in s:
        adv, d = GLYPHS[ch]
        if d:
            res.append((_glyph_path(d, x, y, size), x + adv * size / 2))
        x += adv * size + spacing
    return res


# ---------------------------------------------------------------- files
def out_dir():
    import sys
    return sys.argv[1] if len(sys.argv) > 1 else "."


def run(pictures):
    """Entry point of a generator: pictures maps an output PNG name to a function that
    returns an Svg. With --list the names are printed; otherwise every SVG is written to
    the folder given as the first argument, named after the PNG (".png" -> ".svg")."""
    import sys
    if len(sys.argv) > 1 and sys.argv[1] == "--list":
        for name in pictures:
            print(name)
        return
    od = out_dir()
    os.makedirs(od, exist_ok=True)
    for name, fn in pictures.items():
        svg = fn()
        svg.save(os.path.join(od, name[:-4] + ".svg"))
