#!/usr/bin/env python3
"""Checks the built assets in the run folder.

  check_assets.py RUN_DIR MANIFEST [CLASSES_DIR]

- every name of the manifest exists in the run folder, and every asset file there (png, mp3,
  m4a, wav, plist) is in the manifest;
- every quoted asset name in CLASSES_DIR/*.cpp and *.h exists (names with %d must match at least
  one manifest entry), and every built asset is asked for by that code (or, for a particle
  texture, by a particle description);
- pictures are PNGs with alpha; backgrounds are 1024 x 768;
- particle descriptions parse, are bursts that stop, and name a texture that exists;
- sounds decode, have the lengths they need, no clipping, the loudness of the plan in
  assets/README.md and quiet ends (loops: a zero crossing at both ends and no jump round);
- the sizes of hit-tested pictures and the hand pointer's direction fit the screens' layouts
  (the reasons are written in assets/README.md).
Prints one line per failure and ends with "N passed, N failed"."""
import math
import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import zlib

import plan
from tally import check, db, summary

RUN, MANIFEST = sys.argv[1], sys.argv[2]
PLAN = plan.planned()
CLASSES = sys.argv[3] if len(sys.argv) > 3 else None
EXT = (".png", ".mp3", ".m4a", ".wav", ".plist")

def read_manifest():
    with open(MANIFEST, encoding="utf-8") as f:
        return [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]


# ---------------------------------------------------------------- PNG
def png_info(name):
    with open(os.path.join(RUN, name), "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    w, h, depth, ctype = struct.unpack(">IIBB", head[16:26])
    return w, h, depth, ctype


def png_alpha(name):
    """The alpha channel of an 8-bit RGBA, non-interlaced PNG as rows of ints."""
    with open(os.path.join(RUN, name), "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        ln, typ = struct.unpack(">I4s", data[pos:pos + 8])
        if typ == b"IHDR":
            w, h, depth, ctype, _, _, inter = struct.unpack(">IIBBBBB", data[pos + 8:pos + 21])
        elif typ == b"IDAT":
            idat += data[pos + 8:pos + 8 + ln]
        pos += 12 + ln
    assert depth == 8 and ctype == 6 and inter == 0
    raw = zlib.decompress(idat)
    bpp, stride = 4, w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        rows.append([line[x * 4 + 3] for x in range(w)])
        prev = line
    return w, h, rows


# ---------------------------------------------------------------- geometry
def box(name, x, y, sx=1.0, sy=1.0):
    w, h = png_info(name)[:2]
    return (x - w * sx / 2, y - h * sy / 2, x + w * sx / 2, y + h * sy / 2)


def meets(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def inside(p, b):
    return b[0] <= p[0] <= b[2] and b[1] <= p[1] <= b[3]


def pointer_tip():
    """The fingertip of the hand pointer: the opaque pixel farthest from the centre, as a
    vector in design units with y up."""
    w, h, rows = png_alpha("handPointer.png")
    best, tip = -1, None
    for y, row in enumerate(rows):
        for x, a in enumerate(row):
            if a > 128:
                d = (x - w / 2) ** 2 + (y - h / 2) ** 2
                if d > best:
                    best, tip = d, (x - w / 2, -(y - h / 2))
    return tip


def turned(v, deg, flip=False):
    """A picture's vector v as shown with a clockwise rotation deg and an optional flip."""
    x, y = v
    if flip:
        x = -x
    a = math.radians(deg)
    return (x * math.cos(a) + y * math.sin(a), -x * math.sin(a) + y * math.cos(a))


def angle_between(u, v):
    d = (u[0] * v[0] + u[1] * v[1]) / (math.hypot(*u) * math.hypot(*v))
    return math.degrees(math.acos(max(-1.0, min(1.0, d))))


def opaque_rows(name):
    """The picture's size and the first and last rows that hold opaque pixels."""
    w, h, rows = png_alpha(name)
    ys = [y for y, row in enumerate(rows) if any(a > 16 for a in row)]
    return w, h, rows, ys[0], ys[-1]


def hem_row(name):
    """The lowest row of a hanging cloth with an unbroken run of 32 opaque pixels: its hem,
    whatever drops (narrower) hang below it."""
    w, h, rows = png_alpha(name)

    def run(row):
        best = n = 0
        for a in row:
            n = n + 1 if a > 16 else 0
            best = max(best, n)
        return best
    return max(y for y, row in enumerate(rows) if run(row) >= 32)


def edge_free(name):
    """No opaque pixel on the picture's border: nothing of it is cut."""
    w, h, rows = png_alpha(name)
    border = rows[0] + rows[-1] + [r[0] for r in rows] + [r[-1] for r in rows]
    return all(a <= 16 for a in border)


def drying_character_checks():
    """The drying character among the clothes (layer 200 x 500 at scale 1.1, its centre at
    (x + 100, y + 250)), the sun and the moon at the top edge."""
    def screen_y(part_y, scale_y, h, row, layer_y=-10):
        return layer_y + 250 + 1.1 * (part_y + scale_y * (h / 2 - row) - 250)
    wet = {1: (109, 528), 2: (284, 515), 3: (465, 541), 4: (658, 566), 5: (871, 510)}
    hems = {}
    for k, (x, y) in wet.items():
        h = png_info("Cloth_wet_%d.png" % k)[1]
        hems[k] = y + h / 2 - (hem_row("Cloth_wet_%d.png" % k) + 1)
    for view in ("side", "back"):
        w, h, _, top, low = opaque_rows("ClothVivodi_face_%s.png" % view)
        head_top = screen_y(496, 1, h, top)
        for k, hem in hems.items():
            check(head_top < hem, "drying head (%s view, top at %.0f) stays under the hem of cloth %d "
                  "(%.0f)" % (view, head_top, k, hem))
    for f in (1, 2, 3):
        w, h, _, top, low = opaque_rows("ClothVivodi__character_hand_anim_%d.png" % f)
        reach = screen_y(510, .85, h, top)
        check(600 <= reach <= 650, "drying raised hands reach the line at y 640 (frame %d: %.0f)" % (f, reach))
    w, h, _, top, low = opaque_rows("ClothVivodi_Character_body.png")
    feet = screen_y(250, .9, h, low + 1)
    neck = screen_y(250, .9, h, top)
    for view in ("side", "back"):
        fw, fh, _, ftop, flow = opaque_rows("ClothVivodi_face_%s.png" % view)
        check(screen_y(496, 1, fh, flow + 1) < neck, "drying head (%s view) covers the top of the neck" % view)
    bw, bh, _, btop, blow = opaque_rows("Cloth_basket_blue_2.png")
    basket_low = 200 + bh / 2 - (blow + 1)
    check(feet > basket_low, "drying feet (%.0f) stand behind the basket (its bottom at %.0f), which hides "
          "them at cloth 1" % (feet, basket_low))
    for name in ("ClothVivodi_Character_body.png", "ClothVivodi_face_side.png", "ClothVivodi_face_back.png",
                 "ClothVivodi_back_hand.png", "ClothVivodi__character_hand_anim_1.png",
                 "ClothVivodi__character_hand_anim_2.png", "ClothVivodi__character_hand_anim_3.png",
                 "Complete_ironing_girl.png", "Ironing_face_1.png", "Ironing_face_2.png", "Ironing_face_3.png",
                 "Clowth_wash_face_1.png", "Clowth_wash_face_3.png", "Clowth_wash_body.png"):
        check(edge_free(name), "%s is not cut by its edges" % name)
    # the sky: the sun shows at (584, 741) and is gone 50 higher; the moon is gone at 801 and
    # shows at 751; the rays leave the bare sky at the left alone
    w, h, _, top, low = opaque_rows("Cloth_Dry_Sun.png")
    sun_low = 741 + h / 2 - (low + 1)
    check(40 <= 768 - sun_low <= 50, "the sun shows %.0f units at (584, 741) (wanted 40..50)" % (768 - sun_low))
    check(sun_low + 50 >= 768, "the sun is out of sight 50 units higher")
    w, h, _, top, low = opaque_rows("Cloth_Dry_moon.png")
    moon_low = 801 + h / 2 - (low + 1)
    check(moon_low >= 768, "the moon is out of sight at (584, 801)")
    check(768 - (moon_low - 50) >= 40, "the moon shows %.0f units at (584, 751)" % (768 - (moon_low - 50)))
    w, h, rows = png_alpha("Cloth_Dry_Sun_rays.png")
    px, py = int(100 - 579 + .65 * w), int(770 - 740)
    check(not (0 <= px < w and 0 <= py < h) or rows[py][px] == 0, "the sun's rays leave the sky at (100, 740) bare")


def tip_data_checks():
    """The fingertip written beside the hand pointer's picture is an opaque pixel at the tip:
    within 4 px of its farthest opaque pixel from the centre."""
    tip = None
    try:
        with open(os.path.join(RUN, "handPointer.tip"), encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    tip = tuple(int(v) for v in line.split())
                    break
    except OSError:
        pass
    check(tip is not None, "the hand pointer's fingertip is written beside its picture")
    if tip is None:
        return
    w, h, rows = png_alpha("handPointer.png")
    check(0 <= tip[0] < w and 0 <= tip[1] < h and rows[tip[1]][tip[0]] > 128,
          "the written fingertip %s is an opaque pixel of the hand pointer" % (tip,))
    far = pointer_tip()
    at = (tip[0] + .5 - w / 2, -(tip[1] + .5 - h / 2))
    check(math.hypot(at[0] - far[0], at[1] - far[1]) <= 4,
          "the written fingertip lies at the finger's end (%.1f px from it)" % math.hypot(at[0] - far[0], at[1] - far[1]))


def layout_checks():
    tip = pointer_tip()
    check(tip is not None and math.hypot(*tip) > 40, "hand pointer has a fingertip far from its centre")
    tip_data_checks()
    # (screen, position, rotation, flipped, the point it must point at)
    pointers = [
        ("wash 1 pile", (146, 378), -45, False, (150, 170)),
        ("wash 2 blue basket", (419, 380), -45, False, (421, 190)),
        ("wash 3 red basket", (676, 380), -45, False, (687, 190)),
        ("wash 4 machine target", (505, 391), -140, False, (695, 380)),
        ("wash 5 powder", (230, 366), 30, False, (109, 373)),
        ("wash 6 liquid", (230, 540), 30, False, (115, 550)),
        ("wash 7 start button", (386, 620), -140, False, (562, 634)),
        ("wash 8 door", (220, 384), -140, False, (398, 389)),
        ("dry 1 basket", (382, 205), 140, True, (165, 220)),
        ("dry 2 drop area", (789, 337), 140, True, (600, 400)),
        ("dry 3 cloth on the line", (109, 695), 60, True, (109, 560)),
        ("iron 1 rack cloth", (600, 600), 210, False, (672, 571)),
        ("iron 2 board", (256, 175), 210, False, (400, 210)),
        ("iron 3 ironed cloth", (155, 360), -40, False, (159, 154)),
    ]
    for name, pos, rot, flip, target in pointers:
        t = turned(tip, rot, flip)
        want = (target[0] - pos[0], target[1] - pos[1])
        check(angle_between(t, want) < 40, "pointer %s points at its target (off by %.0f deg)"
              % (name, angle_between(t, want)))

    # washing: sorting drops (probe Icon-57 at the finger against the basket targets)
    probe_at = lambda p: box("Icon-57.png", *p)
    blue_t, red_t = box("Powder.png", 421, 198), box("Powder.png", 687, 197)
    tip2 = tuple(a + b for a, b in zip((419, 380 - 30), turned(tip, -45)))
    check(meets(probe_at(tip2), blue_t), "blue cloth dropped at pointer 2's fingertip lands in the blue basket")
    check(meets(probe_at((421, 170)), blue_t), "cloth dropped on the blue basket lands")
    check(not meets(probe_at((687, 170)), blue_t), "cloth dropped on the red basket misses the blue one")
    check(not meets(probe_at((421, 170)), red_t), "cloth dropped on the blue basket misses the red one")
    check(not meets(probe_at((150, 170)), blue_t), "cloth dropped back on the pile misses the baskets")
    check(not meets(probe_at((470, 600)), blue_t), "cloth dropped on the machine's top misses the baskets")
    # washing: machine drops
    target = box("Icon-57.png", 695, 380)
    tip4 = tuple(a + b for a, b in zip((505, 391), turned(tip, -140)))
    check(meets(box("ClothWash_Cloth_1.png", *tip4), target), "cloth dropped at pointer 4's fingertip reaches the machine")
    check(meets(probe_at((540, 385)), target), "powder dropped on the porthole reaches the machine")
    check(meets(probe_at(tip4), target), "powder dropped at pointer 4's fingertip reaches the machine")
    check(not meets(probe_at((150, 170)), target), "powder dropped on the pile misses the machine")
    check(not meets(probe_at((109, 373)), target), "powder dropped back on its shelf misses the machine")
    # washing: the open door and the start button can be touched where the pointers show
    tip8 = tuple(a + b for a, b in zip((220 + 30, 384), turned(tip, -140)))
    door = box("Machine_door_open.png", 398, 389)
    check(inside((330, 389), door) and inside((440, 389), door), "open door box covers the door")
    check(tip8[0] < door[2], "pointer 8 stands left of the door's right edge")
    # drying
    dt = box("Cloth_Dry_Clock.png", 600, 400)
    dprobe = lambda p: box("Cloth_Dry_Clock.png", *p)
    tipd = tuple(a + b for a, b in zip((789 - 30, 337), turned(tip, 140, True)))
    check(meets(dprobe(tipd), dt), "cloth dropped at drying pointer 2's fingertip is hung")
    check(meets(dprobe((580, 420)), dt), "cloth dropped on the character is hung")
    check(not meets(dprobe((166, 240)), dt), "cloth dropped back on the basket is not hung")
    area = box("Powder.png", 166, 247, 2, 1)
    for k, p in {1: (113, 243), 2: (129, 222), 3: (171, 236), 4: (206, 228), 5: (161, 224)}.items():
        check(inside(p, area), "basket touch area covers basket cloth %d" % k)
    check(not inside((480, 300), area), "basket touch area stays off the character")
    # ironing: probe nirma.png against the iron on the board
    iron = box("Ironing_iron_down_1.png", 400, 230)
    ip = lambda p: box("nirma.png", *p)
    tipi = tuple(a + b for a, b in zip((256, 175), turned(tip, 210)))
    check(meets(ip(tipi), iron), "cloth dropped at ironing pointer 2's fingertip meets the iron")
    check(meets(ip((409, 154)), iron), "cloth dropped on the board meets the iron")
    check(not meets(ip((672, 571)), iron), "cloth released at the rack misses the iron")
    check(not meets(ip((395, 527)), iron), "cloth dropped on the girl's face misses the iron")
    drying_character_checks()
    # backdrops cover the window
    bw, bh = png_info("black_bg.png")[:2]
    check(bw >= 1024 and bh >= 768, "black_bg covers the window at scale 1")
    check(bw * 10 >= 1024 and bh * 10 >= 768, "black_bg covers the window at scale 10")
    check(bh * 1.3 >= 768, "black_bg covers the window at (1, 1.3)")
    # the photo frame's screen hole: the photo (0.7 x 1024 by 0.5 x 768) under the frame at 0.55
    fw, fh = png_info("IPhone_6S_Rose_Gold.png")[:2]
    check(fw * .55 > 768 * .5 and fh * .55 > 1024 * .7, "phone frame is larger than the photo")
    w, h, rows = png_alpha("IPhone_6S_Rose_Gold.png")
    check(rows[h // 2][w // 2] == 0, "phone frame's screen is transparent")
    hole_w = sum(1 for a in rows[h // 2] if a == 0)
    check(abs(hole_w * .55 - 768 * .5) < 12, "phone screen hole is as wide as the photo is high (%.0f)" % (hole_w * .55))


# ---------------------------------------------------------------- sounds
def decode(name):
    """Mono 16-bit samples at 22050 Hz, through ffmpeg."""
    ff = shutil.which("ffmpeg")
    if not ff:
        return None
    out = subprocess.run([ff, "-nostdin", "-loglevel", "error", "-i", os.path.join(RUN, name),
                          "-f", "s16le", "-ac", "1", "-ar", "22050", "-"],
                         stdout=subprocess.PIPE, check=False).stdout
    return struct.unpack("<%dh" % (len(out) // 2), out[:len(out) // 2 * 2])


def sound_checks(names):
    lengths = {"Laundry_BG.mp3": (20, 120), "Cream_playing.mp3": (2, 10), "Stopwatch1.wav": (4.4, 6)}
    loops = ("Laundry_BG.mp3", "Cream_playing.mp3")
    for n in names:
        if not n.endswith((".mp3", ".m4a", ".wav")):
            continue
        s = decode(n)
        if s is None:
            print("note: ffmpeg missing, sound checks skipped")
            return
        if not check(len(s) > 0, "%s decodes" % n):
            continue
        dur = len(s) / 22050.0
        lo, hi = lengths.get(n, (0.05, 2.5))
        check(lo <= dur <= hi, "%s lasts %.2f s (wanted %g..%g)" % (n, dur, lo, hi))
        peak = max(abs(v) for v in s) / 32768.0
        rms = math.sqrt(sum(v * v for v in s) / len(s)) / 32768.0
        check(db(peak) < -0.3, "%s does not clip (peak %.1f dB)" % (n, db(peak)))
        check(rms > 10 ** (-40 / 20.0), "%s is heard (RMS %.1f dB)" % (n, db(rms)))
        if n in PLAN:
            lufs = plan.measured(os.path.join(RUN, n))
            check(abs(lufs - PLAN[n]) <= plan.TOLERANCE_LU, "%s is as loud as the plan says (%.1f LUFS, planned %g)"
                  % (n, lufs, PLAN[n]))
        else:
            check(False, "%s has a loudness in the plan of assets/README.md" % n)
        if n not in loops:
            # faded in and out: no click at either end
            edge = 11
            ends = max(abs(v) for v in s[:edge] + s[-edge:]) / 32768.0
            check(ends < 0.1, "%s starts and ends quietly (%.3f)" % (n, ends))
        else:
            # a loop runs on from its end into its start: the step there is no bigger than
            # the biggest step from one sample to the next inside the sound
            # and it starts and ends at silence (a zero crossing or a fade), so that neither
            # starting it nor coming to its end clicks
            check(max(abs(s[0]), abs(s[-1])) < 0.005 * 32768, "%s starts and ends at a zero crossing (%.4f, %.4f)"
                  % (n, s[0] / 32768.0, s[-1] / 32768.0))
            jump = abs(s[-1] - s[0])
            inner = max(abs(s[i + 1] - s[i]) for i in range(len(s) - 1))
            check(jump <= inner, "%s loops without a jump (%.3f, inside at most %.3f)"
                  % (n, jump / 32768.0, inner / 32768.0))


# ---------------------------------------------------------------- main
def names_asked_for_by(text):
    """Quoted asset names in source text; names with %d are number formats of a series."""
    return set(re.findall(r'"([^"\n]+\.(?:png|mp3|m4a|wav|plist))"', text))


def format_matcher(name):
    return re.compile("^" + re.sub(r"%\\?[0-9]*d", r"\\d+", re.escape(name)) + "$")


def check_names_in_code(names, present):
    """Every name the game's code asks for exists, and every built asset is asked for by the
    code (a particle texture by its particle description)."""
    asked = {}
    for fn in sorted(os.listdir(CLASSES)):
        if not fn.endswith((".cpp", ".h")):
            continue
        with open(os.path.join(CLASSES, fn), encoding="utf-8", errors="replace") as f:
            for name in names_asked_for_by(f.read()):
                asked.setdefault(name, fn)
    asked.pop("Image_Save.png", None)
    formats = []
    for name, fn in sorted(asked.items()):
        if "%" in name:
            rx = format_matcher(name)
            formats.append(rx)
            check(any(rx.match(m) for m in names), "%s: pattern %r matches assets" % (fn, name))
        else:
            check(name in present, "%s: asset %r exists" % (fn, name))
    textures = set()
    for n in names:
        if n.endswith(".plist") and n in present:
            try:
                with open(os.path.join(RUN, n), "rb") as f:
                    textures.add(plistlib.load(f).get("textureFileName"))
            except Exception:
                pass
    for n in names:
        used = n in asked or n in textures or any(rx.match(n) for rx in formats)
        check(used, "built asset %r is asked for by the game's code" % n)


def main():
    names = read_manifest()
    present = set(os.listdir(RUN))
    for n in names:
        check(n in present, "manifest name %r exists in the run folder" % n)
    mset = set(names)
    for n in sorted(present):
        if n.lower().endswith(EXT) and n != "Image_Save.png":
            check(n in mset, "built asset %r is in the manifest" % n)
    if CLASSES and os.path.isdir(CLASSES):
        check_names_in_code(names, present)
    for n in names:
        if n.endswith(".png") and n in present:
            info = png_info(n)
            # RGBA; a picture that is opaque everywhere (a background) may be stored as RGB
            check(info is not None and info[2] == 8 and (info[3] == 6 or (info[3] == 2 and info[:2] == (1024, 768))),
                  "%s is an 8-bit PNG with alpha" % n)
    for n in ("ClothWash_baground.png", "Cloth_Dry_bg_1.png", "Cloth_Dry_bg.png",
              "Ironing_bageround.png", "MainScreen_bg.png", "Level_bg.png", "black_bg.png"):
        check(png_info(n)[:2] == (1024, 768), "%s is 1024 x 768" % n)
    for n in names:
        if not n.endswith(".plist"):
            continue
        with open(os.path.join(RUN, n), "rb") as f:
            p = plistlib.load(f)
        for key in ("maxParticles", "duration", "emitterType", "particleLifespan", "speed",
                    "angleVariance", "startParticleSize", "finishParticleSize", "startColorAlpha",
                    "finishColorAlpha", "blendFuncSource", "blendFuncDestination", "textureFileName",
                    "gravityx", "gravityy"):
            check(key in p, "%s has %s" % (n, key))
        check(0 < p.get("duration", -1) <= 2.0, "%s stops emitting within 2 s" % n)
        check(0 < p.get("maxParticles", 0) <= 400, "%s has a few hundred particles at most" % n)
        check(p.get("emitterType") == 0, "%s is a gravity emitter" % n)
        check(p.get("textureFileName") in mset and p.get("textureFileName") in present,
              "%s names an existing texture" % n)
    layout_checks()
    sound_checks(names)
    return summary()


if __name__ == "__main__":
    sys.exit(main())
