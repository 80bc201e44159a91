#!/usr/bin/env python3
"""Simulates a particle description (gravity emitter, the usual keys) and draws snapshots of
it side by side, to see a burst without the game: particles_preview.py FILE.plist OUT.svg
[background colour]. Stars are drawn as stars, other textures as soft dots; additive
blending is shown with the "screen" blend mode."""
import math
import plistlib
import random
import sys

p = plistlib.load(open(sys.argv[1], "rb"))
out = sys.argv[2]
bg = sys.argv[3] if len(sys.argv) > 3 else "#9BE0FF"
rnd = random.Random(1)
r1 = lambda: rnd.uniform(-1, 1)
TIMES = (0.15, 0.4, 0.8, 1.4, 2.2)
DT = 1 / 60.0
rate = p.get("emissionRate", p["maxParticles"] / p["particleLifespan"])
parts, snaps, acc, t = [], {}, 0.0, 0.0
while t < max(TIMES) + 1e-9:
    if t < p["duration"]:
        acc += rate * DT
        while acc >= 1 and len(parts) < p["maxParticles"]:
            acc -= 1
            life = max(0.05, p["particleLifespan"] + p["particleLifespanVariance"] * r1())
            a = math.radians(p["angle"] + p["angleVariance"] * r1())
            sp = p["speed"] + p["speedVariance"] * r1()
            col0 = [p["startColor" + c] + p["startColorVariance" + c] * r1() for c in ("Red", "Green", "Blue", "Alpha")]
            col1 = [p["finishColor" + c] + p["finishColorVariance" + c] * r1() for c in ("Red", "Green", "Blue", "Alpha")]
            parts.append(dict(x=p["sourcePositionVariancex"] * r1(), y=p["sourcePositionVariancey"] * r1(),
                              vx=sp * math.cos(a), vy=sp * math.sin(a), age=0.0, life=life,
                              s0=max(0, p["startParticleSize"] + p["startParticleSizeVariance"] * r1()),
                              s1=max(0, p["finishParticleSize"] + p["finishParticleSizeVariance"] * r1()),
                              c0=col0, c1=col1,
                              rad=p["radialAcceleration"] + p["radialAccelVariance"] * r1(),
                              tan=p["tangentialAcceleration"] + p["tangentialAccelVariance"] * r1(),
                              r0=p["rotationStart"] + p["rotationStartVariance"] * r1(),
                              r1=p["rotationEnd"] + p["rotationEndVariance"] * r1()))
    for q in parts:
        d = math.hypot(q["x"], q["y"]) or 1
        nx, ny = q["x"] / d, q["y"] / d
        ax = p["gravityx"] + nx * q["rad"] - ny * q["tan"]
        ay = p["gravityy"] + ny * q["rad"] + nx * q["tan"]
        q["vx"] += ax * DT
        q["vy"] += ay * DT
        q["x"] += q["vx"] * DT
        q["y"] += q["vy"] * DT
        q["age"] += DT
    parts = [q for q in parts if q["age"] < q["life"]]
    t += DT
    for T in TIMES:
        if abs(t - T) < DT / 2:
            snaps[T] = [dict(q) for q in parts]

W = 400
star = p["textureFileName"].startswith("particle_star")
body = []
for i, T in enumerate(TIMES):
    ox, oy = i * W + W / 2, W / 2
    body.append('<rect x="%d" y="0" width="%d" height="%d" fill="%s"/>' % (i * W, W, W, bg))
    body.append('<text x="%d" y="20" font-size="16" font-family="DejaVu Sans">t = %.2f s, %d</text>'
                % (i * W + 8, T, len(snaps.get(T, []))))
    for q in snaps.get(T, []):
        f = q["age"] / q["life"]
        c = [min(1, max(0, a + (b - a) * f)) for a, b in zip(q["c0"], q["c1"])]
        size = q["s0"] + (q["s1"] - q["s0"]) * f
        x, y = ox + q["x"], oy - q["y"]
        col = "#%02X%02X%02X" % tuple(int(255 * v) for v in c[:3])
        blend = "screen" if p["blendFuncDestination"] == 1 else "normal"
        if star:
            rot = q["r0"] + (q["r1"] - q["r0"]) * f
            pts = []
            for k in range(10):
                r = size / 2 if k % 2 == 0 else size / 5
                a = math.radians(rot - 90 + k * 36)
                pts.append("%.1f,%.1f" % (x + r * math.cos(a), y + r * math.sin(a)))
            body.append('<polygon points="%s" fill="%s" fill-opacity="%.2f" style="mix-blend-mode:%s"/>'
                        % (" ".join(pts), col, c[3], blend))
        else:
            body.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" fill-opacity="%.2f" style="mix-blend-mode:%s"/>'
                        % (x, y, size / 2, col, c[3], blend))
with open(out, "w") as fo:
    fo.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>'
             % (W * len(TIMES), W, "".join(body)))
