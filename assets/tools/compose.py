#!/usr/bin/env python3
"""Composes screens from the built pictures at the positions, scales, rotations and
z-orders the screens give them, on a 1024 x 768 window, so that sizes can be checked by eye:
compose.py RUN_DIR SCENE OUT.svg (then rsvg-convert it). Scenes: wash, wash_sorted,
wash_load, wash_cycle, dry, dry_night, dry_hang, iron, iron_ironing, iron_done, loading, main,
level, more, rate, popup."""
import base64
import functools
import os
import struct
import sys

RUN = sys.argv[1]


@functools.lru_cache(None)
def data_uri(name):
    with open(os.path.join(RUN, name), "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def size(name):
    with open(os.path.join(RUN, name), "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class Node:
    def __init__(self, img=None, x=0, y=0, sx=1, sy=1, rot=0, flip=False, anchor=(.5, .5), z=0,
                 visible=True, layer=None, opacity=1.0):
        self.img, self.x, self.y, self.sx, self.sy = img, x, y, sx, sy
        self.rot, self.flip, self.anchor, self.z = rot, flip, anchor, z
        self.visible, self.layer, self.opacity = visible, layer, opacity
        self.children = []
        self.order = 0

    def add(self, n):
        n.order = len(self.children)
        self.children.append(n)
        return n

    def svg(self, out):
        if not self.visible:
            return
        if self.layer:
            # colour layer: lower-left at (x, y) in the parent, content size layer, scales about its centre
            w, h = self.layer
            out.append('<g transform="translate(%g %g) translate(%g %g) scale(%g %g) translate(%g %g)" opacity="%g">'
                       % (self.x, -self.y, w / 2, -h / 2, self.sx, self.sy, -w / 2, h / 2, self.opacity))
            for c in sorted(self.children, key=lambda c: (c.z, c.order)):
                c.svg(out)
            out.append('</g>')
            return
        w, h = size(self.img)
        fx = -1 if self.flip else 1
        out.append('<g transform="translate(%g %g) rotate(%g) scale(%g %g)" opacity="%g">'
                   % (self.x, -self.y, self.rot, self.sx, self.sy, self.opacity))
        out.append('<g transform="scale(%d 1)"><image xlink:href="%s" x="%g" y="%g" width="%d" height="%d"/></g>'
                   % (fx, data_uri(self.img), -self.anchor[0] * w, -(1 - self.anchor[1]) * h, w, h))
        out.append('</g>')


def write(root, path):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'width="1024" height="768"><rect width="1024" height="768" fill="black"/>'
           '<g transform="translate(0 768)">']
    for c in sorted(root.children, key=lambda c: (c.z, c.order)):
        c.svg(out)
    out.append('</g></svg>')
    with open(path, "w") as f:
        f.write("\n".join(out))


OFF = 120000
BLUE = (1, 4, 6, 7, 9)
PILE = {1: (92, 156), 2: (127, 161), 3: (171, 153), 4: (177, 166), 5: (115, 193), 6: (234, 141),
        7: (67, 179), 8: (180, 229), 9: (110, 107), 10: (180, 180)}
BASKET = {1: (444, 171), 2: (712, 204), 3: (690, 185), 4: (439, 211), 5: (669, 224),
          6: (389, 220), 7: (424, 208), 8: (618, 233), 9: (386, 230), 10: (709, 240)}
MACH = {1: (511, 327), 4: (573, 336), 6: (607, 398), 7: (474, 408), 9: (506, 430)}


def wash(state):
    L = Node()
    L.add(Node("ClothWash_baground.png", 512, 384))
    L.add(Node("Machine_11.png" if state != "cycle" else "Machine_1.png", 470, 440, 1.3, 1.3, z=5))
    ch = L.add(Node(None, 540, 100, 1.1, 1.1, z=11, layer=(620, 620)))
    ch.add(Node("Clowth_wash_body.png", 200, 300))
    ch.add(Node("Clowth_wash_face_1.png" if state != "load" else "Clowth_wash_face_3.png", 200, 300))
    ch.add(Node("Clowth_wash_Eyes_close.png", 200, 300, visible=False))
    hand = {"load": "Cloth_wash_moving_hand_22.png", "cycle": "Cloth_wash_hand_lequid_3.png"}.get(
        state, "Cloth_wash_moving_hand_1.png")
    ch.add(Node(hand, 94, 371))
    slide = 300 if state in ("sorted", "load", "cycle") else 0
    L.add(Node("Cloth_basket_blue_1.png", 393 + slide, 180, z=11))
    L.add(Node("Cloth_basket_blue_2.png", 421 + slide, 168, z=12))
    L.add(Node("Powder.png", 421, 198, z=11, opacity=.0))
    if not slide:
        L.add(Node("Cloth_basket_red_1.png", 688, 185, z=11))
        L.add(Node("Cloth_basket_red_2.png", 687, 167, z=12))
    L.add(Node("Powder.png", 109, 373, z=11, visible=state in ("start", "sorted", "load")))
    L.add(Node("Frame_panel.png", 113, 368, z=11))
    L.add(Node("nirma.png", 115, 550, z=11, visible=state != "cycle"))
    for i in range(10, 0, -1):
        if state == "start":
            L.add(Node("ClothWash_Cloth_%d.png" % i, *PILE[i]))
        elif state == "sorting":
            if i in (1, 2, 5, 6, 9):
                L.add(Node("ClothWash_Cloth_%d.png" % i, *PILE[i]))
            else:
                L.add(Node("ClothWash_Cloth_%d.png" % i, *BASKET[i], .9, .9, z=11))
        elif i in BLUE:
            inm = state == "cycle" or (state == "load" and i in (1, 4))
            if inm:
                L.add(Node("ClothWash_Cloth_%d.png" % i, *MACH[i], z=4))
            else:
                x, y = BASKET[i]
                L.add(Node("ClothWash_Cloth_%d.png" % i, x + slide, y, .9, .9, z=11))
    L.add(Node("Machine_on_btn.png" if state != "cycle" else "Machine_off_btn.png", 562, 634, 1.3, 1.3, z=100))
    L.add(Node("Icon-57.png", 695, 380, z=1000, opacity=.5 if state == "load" else 0))
    L.add(Node("Machine_door_open.png", 398, 389, z=50, visible=state != "cycle"))
    L.add(Node("Machine_door_close.png", 560, 420, 1.3, 1.3, z=10, visible=state == "cycle"))
    L.add(Node("Machine_inside_2.png", 580, 418, 1.3, 1.3, z=10, visible=state == "cycle"))
    pointers = [(146, 378, -45, state == "start"), (419, 380, -45, state == "sorting"),
                (676, 380, -45, state in ("sorting", "sorted")), (505, 391, -140, state == "load"),
                (230, 366, 30, state == "powder"), (230, 540, 30, state == "powder"),
                (386, 620, -140, state == "cycle"), (220, 384, -140, state == "cycle")]
    for x, y, r, v in pointers:
        L.add(Node("handPointer.png", x, y, rot=r, z=1000, visible=v))
    if state == "load":
        L.add(Node("ClothWash_Cloth_6.png", 600, 395, z=3000))
    ck = L.add(Node(None, 200, 390, 1 if state == "cycle" else 0.0001, 1, z=3000, layer=(250, 250)))
    ck.add(Node("clock_bg.png", 130, 120, z=11))
    ck.add(Node("clock_hour.png", 130, 130, anchor=(.5, 0), z=11))
    ck.add(Node("clock_hour copy.png", 130, 130, anchor=(0, .5), rot=-90 + 120, z=11))
    L.add(Node("Camera-Button.png", 950, 680))
    panel(L, -30, 600, 3, open_=state == "cycle")
    return L


def panel(L, x, y, mode, open_=False, main=False):
    names = (["Setting_Rate-Us.png", "Setting_Sound-On.png", "Setting_MORE.png", "Setting_Share.png"]
             if main else ["Setting_Menu.png", "Setting_Sound-On.png", "Setting_MORE.png", "Setting_Share.png"])
    bx, by = (940, 100) if main else (100, 100)
    d = {3: (1, 0), 4: (-1, 0), 1: (0, -1), 2: (0, 1)}[mode]
    for k, n in enumerate(names):
        off = 120 * (k + 1) if open_ else 0
        L.add(Node(n, x + bx + d[0] * off, y + by + d[1] * off, z=200))
    L.add(Node("Setting_Setting.png", x + bx, y + by, z=200))


WET = {1: (109, 528), 2: (284, 515), 3: (465, 541), 4: (658, 566), 5: (871, 510)}
DRY = {1: (120, 546), 2: (284, 522), 3: (463, 567), 4: (658, 568), 5: (872, 526)}
CLIPS = [(70, 641), (149, 637), (264, 643), (314, 640), (429, 646), (494, 634), (639, 647),
         (689, 643), (834, 647), (902, 647)]
THUMB = {1: (113, 243), 2: (129, 222), 3: (171, 236), 4: (206, 228), 5: (161, 224)}
CHX = {1: 10, 2: 194, 3: 375, 4: 568, 5: 780}


def dry(state):
    L = Node()
    night = state == "night"
    L.add(Node("Cloth_Dry_bg_1.png", 512, 384, opacity=0 if night else 1))
    L.add(Node("Cloth_Dry_bg.png", 512, 384, opacity=1 if night else 0))
    L.add(Node("Cloth_Dry_Clock.png", 600, 400, z=100, opacity=.45 if state == "drag" else 0))
    L.add(Node("Cloth_Dry_moon.png", 584, 751 + 50 - (50 if night else 0)))
    L.add(Node("Cloth_Dry_Sun.png", 584, 741 + (50 if night else 0)))
    L.add(Node("Cloth_Dry_Sun_rays.png", 579, 770, anchor=(.65, 1), sx=0.0001 if night else 1,
               sy=0.0001 if night else 1))
    L.add(Node("Cloth_Dry_String.png", 480, 640, 2, 1))
    hung = {"start": 0, "drag": 0, "hang": 3, "night": 5, "dry": 5}[state]
    for k in range(1, 6):
        if k <= hung:
            L.add(Node(("Cloth_Dry_%d.png" if state == "dry" else "Cloth_wet_%d.png") % k,
                       *(DRY if state == "dry" else WET)[k]))
            L.add(Node("Cloth_Dry_Clip.png", *CLIPS[2 * k - 2]))
            L.add(Node("Cloth_Dry_Clip.png", *CLIPS[2 * k - 1]))
    anim = state == "hang"
    lx = CHX[3] if anim else 480
    ly = -10 if anim else -20
    ch = L.add(Node(None, lx, ly, 1.1, 1.1, z=5, layer=(200, 500)))
    ch.add(Node("ClothVivodi__character_hand_anim_1.png", 100, 510, 1, .85, visible=anim))
    ch.add(Node("ClothVivodi_Character_body.png", 100, 250, .9, .9))
    ch.add(Node("ClothVivodi_back_hand.png", 90, 360, visible=not anim))
    ch.add(Node("ClothVivodi_face_back.png" if anim else "ClothVivodi_face_side.png", 71, 496))
    L.add(Node("handPointer.png", 789, 337, flip=True, rot=140, z=10, visible=state == "drag"))
    L.add(Node("Cloth_Dry_Plate.png", 150, 180, z=10))
    L.add(Node("Cloth_basket_blue_1.png", 136, 213, z=10))
    L.add(Node("handPointer.png", 382, 205, flip=True, rot=140, z=10, visible=state == "start"))
    L.add(Node("handPointer.png", 109, 695, flip=True, rot=60, z=10, visible=state == "dry"))
    for k in range(1, 6):
        if k > hung and not (state == "drag" and k == 1):
            L.add(Node("Cloth_Dry_%d.png" % k, *THUMB[k], .7, .7, z=12))
    if state == "drag":
        L.add(Node("Cloth_Dry_1.png", 690, 420, z=1000))
    L.add(Node("Cloth_basket_blue_2.png", 165, 200, z=20))
    L.add(Node("Powder.png", 166, 247, 2, 1, z=50, opacity=.4 if state == "start" else 0))
    L.add(Node("Camera-Button.png", 950, 360, z=1000))
    panel(L, 860, 130, 4, open_=state == "dry")
    return L


RACK = {1: (672, 571), 2: (729, 533), 3: (776, 579), 4: (863, 572), 5: (952, 544)}


def iron(state):
    L = Node()
    L.add(Node("Ironing_bageround.png", 512, 384))
    done = state == "done"
    ch = L.add(Node(None, 332, 50, layer=(300, 600), z=10, visible=not done))
    ironing = state == "ironing"
    ch.add(Node("Ironing_hand.png", 3, 283, visible=not ironing))
    ch.add(Node("Ironing_hand_2.png", -28, 300, visible=ironing))
    ch.add(Node("Ironing_Body.png", 45, 175, .9, .9))
    ch.add(Node("Ironing_face_2.png" if ironing else "Ironing_face_1.png", 63, 477))
    L.add(Node("Ironing_table.png", 510, 83, z=100))
    L.add(Node("Complete_ironing_girl.png", 358, 354, z=99, visible=done))
    L.add(Node("handPointer.png", 600, 600, rot=210, z=10, visible=state == "start"))
    L.add(Node("handPointer.png", 256, 175, rot=210, z=1000, visible=False))
    L.add(Node("handPointer.png", 155, 360, rot=-40, z=1000, visible=state == "tap"))
    first = {"start": 1, "ironing": 2, "tap": 2, "done": 6}[state]
    for i in range(1, 6):
        if i >= first:
            L.add(Node("Ironing_CompleteCloth_%d.png" % i, *RACK[i], z=100))
    if state == "ironing":
        L.add(Node("Ironing_Cloth_1_1.png", 409, 154, z=100))
    if state == "tap":
        L.add(Node("Ironing_Cloth_1_2.png", 159, 154, z=100))
    L.add(Node("Camera-Button.png", 950, 210, z=100))
    L.add(Node("Ironing_hand_1.png", 272, 308, anchor=(.1, .8), z=200, visible=ironing))
    L.add(Node("Ironing_iron_down_1.png", 400, 230, z=199, visible=ironing))
    L.add(Node("Ironing_iron_up.png", 840, 280, z=199, visible=not ironing))
    L.add(Node("nirma.png", 330, 200, z=100, opacity=0))
    panel(L, -30, 600, 3, open_=done)
    return L


def loading():
    L = Node()
    k = 1024 / 768, 768 / 1024
    L.add(Node("Cloth_Dry_bg_1.png", 384 * k[0], 512 * k[1]))
    for i, (x, y) in enumerate([(200, 700), (300, 760), (100, 800)]):
        L.add(Node("Bird-%d.png" % (i + 1), x * k[0], y * k[1]))
    L.add(Node("Loading-2.png", 384 * k[0], 480 * k[1]))
    return L


def main_screen():
    L = Node()
    L.add(Node("MainScreen_bg.png", 512, 384))
    L.add(Node("play.png", 500, 300, z=10))
    L.add(Node("Main_Screen_title.png", 512, 600, z=900))
    L.add(Node("Video_Ad.png", 60, 700, z=1000))
    panel(L, 0, 0, 4, open_=True, main=True)
    return L


def level():
    L = Node()
    L.add(Node("Level_bg.png", 512, 384))
    L.add(Node("Wash_view.png", 281, 566))
    L.add(Node("Dry_view.png", 739, 566, opacity=150 / 255))
    L.add(Node("Ironing_view.png", 519, 247, opacity=150 / 255))
    L.add(Node("Level_lock.png", 739, 566, z=10000))
    L.add(Node("Setting_Home.png", 70, 695, z=500))
    L.add(Node("Setting_Next.png", 950, 375))
    return L


def more():
    L = Node()
    L.add(Node("black_bg.png", 512, 384, 1, 1.3))
    for i, (x, y) in enumerate([(200, 529), (500, 529), (800, 529), (345, 250), (670, 250)]):
        L.add(Node("game%d.png" % (i + 1), x, y))
    L.add(Node("Setting_Previous.png", 80, 680, z=500))
    return L


def rate():
    L = level()
    k = 1024 / 768, 768 / 1024
    P = L.add(Node(None, 0, 0, layer=(1024, 768), z=10000))
    P.add(Node("black_bg.png", 384 * k[0], 512 * k[1]))
    P.add(Node("rate_popup.png", 384 * k[0], 512 * k[1]))
    P.add(Node("rate_title.png", 384.997955 * k[0], 598.857361 * k[1]))
    P.add(Node("rateus_button.png", 293.14389 * k[0], 391.198425 * k[1], .72, .72))
    P.add(Node("cancel.png", 481.835602 * k[0], 391.198425 * k[1], .7, .7))
    return L


def popup():
    L = wash("start")
    P = L.add(Node(None, 0, 0, layer=(1024, 768), z=5000))
    P.add(Node("black_bg.png", 512, 384, 10, 10, opacity=200 / 255))
    P.add(Node("Setting_close.png", 949, 630, .5, .5))
    P.add(Node("ClothWash_baground.png", 512, 430, .7, .5, z=500))
    P.add(Node("IPhone_6S_Rose_Gold.png", 512, 430, .55, .55, rot=90, z=500))
    for name, x in (("Setting_Facebook.png", 360), ("Video_Ad.png", 510), ("Twitter_sharing.png", 650)):
        P.add(Node(name, x, 280, .8, .8, z=500))
    return L


SCENES = {
    "wash": lambda: wash("start"), "wash_sorting": lambda: wash("sorting"),
    "wash_sorted": lambda: wash("sorted"), "wash_load": lambda: wash("load"),
    "wash_cycle": lambda: wash("cycle"),
    "dry": lambda: dry("start"), "dry_drag": lambda: dry("drag"), "dry_hang": lambda: dry("hang"),
    "dry_night": lambda: dry("night"), "dry_done": lambda: dry("dry"),
    "iron": lambda: iron("start"), "iron_ironing": lambda: iron("ironing"),
    "iron_tap": lambda: iron("tap"), "iron_done": lambda: iron("done"),
    "loading": loading, "main": main_screen, "level": level, "more": more, "rate": rate,
    "popup": popup,
}

if __name__ == "__main__":
    write(SCENES[sys.argv[2]](), sys.argv[3])
