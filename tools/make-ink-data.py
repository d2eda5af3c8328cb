#!/usr/bin/env python3
"""Writes the recorded strokes of the ink tests (tests/data/ink/), once: pointer positions as a
pen or a hand gives them (whole pixels, jitter, a hand's wobble, 133 points a second), each file
with the curve that was meant and what the tests expect of it. Seeded: running it again writes
the same files. The files are the tests' data; this script only says how they were made.

    tools/make-ink-data.py [folder]    (default: tests/data/ink)
"""

import math
import os
import random
import sys

RATE_MS = 7.5  # a pen's 133 points a second


def polyline_length(pts):
    return sum(math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def point_along(pts, s):
    """The point at arc length s along the polyline, and the direction there."""
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        d = math.dist(a, b)
        if s <= d or i == len(pts) - 2:
            t = 0 if d == 0 else min(1.0, max(0.0, s / d))
            return (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])), ((b[0] - a[0]) / d, (b[1] - a[1]) / d) if d else (1, 0)
        s -= d
    return pts[-1], (1, 0)


def ellipse_points(cx, cy, rx, ry, angle_deg, turns=1.0, start_deg=0.0, n=720):
    a = math.radians(angle_deg)
    out = []
    for k in range(int(n * turns) + 1):
        t = math.radians(start_deg) + 2 * math.pi * k / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)))
    return out


def draw(rng, ideal, speed, jitter=0.7, wobble=0.0, pressure=None, hold=False, slow_corners=(),
         times=True):
    """Samples a hand moving along the ideal polyline at speed (pixels a second): wobble (pixels)
    across the path at a hand's slow frequencies, jitter per point, whole pixels. pressure: a
    function of the arc fraction, or None (no pressure reported). slow_corners: arc lengths near
    which the hand slows to a third."""
    total = polyline_length(ideal)
    phases = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
    waves = [total / rng.uniform(1.5, 2.5), total / rng.uniform(4, 6), total / rng.uniform(9, 13)]
    points = []
    s, t = 0.0, 0.0
    while True:
        (x, y), (dx, dy) = point_along(ideal, min(s, total))
        across = wobble * sum(math.sin(2 * math.pi * s / w + p) / (i + 1)
                              for i, (w, p) in enumerate(zip(waves, phases)))
        x += -dy * across + rng.gauss(0, jitter)
        y += dx * across + rng.gauss(0, jitter)
        p = -1.0 if pressure is None else max(0.0, min(1.0, pressure(min(s, total) / total) + rng.gauss(0, 0.004)))
        points.append((round(x), round(y), p, round(t) if times else 0))
        if s >= total:
            break
        v = speed
        for c in slow_corners:
            if abs(s - c) < 25:
                v = speed / 3
        s += v * RATE_MS / 1000
        t += RATE_MS
    if hold:  # half a second and more held still at the end, within a pixel or two
        x0, y0 = points[-1][0], points[-1][1]
        for _ in range(75):
            t += RATE_MS
            points.append((x0 + rng.choice((-1, 0, 0, 1)), y0 + rng.choice((-1, 0, 0, 1)),
                           points[-1][2], round(t)))
    return points


def write(folder, name, description, points, width=None, intended=None, corners=None, expect=None):
    with open(os.path.join(folder, name), "w") as f:
        f.write(f"# {description}\n")
        if width is not None:
            f.write(f"width {width}\n")
        if intended is not None:
            f.write("intended " + " ".join(f"{x:.2f} {y:.2f}" for x, y in intended) + "\n")
        if corners:
            f.write("corners " + " ".join(f"{x:.2f} {y:.2f}" for x, y in corners) + "\n")
        if expect is not None:
            f.write(f"expect {expect}\n")
        f.write("points\n")
        for x, y, p, t in points:
            f.write(f"{x} {y} {p:.3f} {t}\n")


def strokes(folder):
    rng = random.Random(51)
    os.makedirs(folder, exist_ok=True)
    steady = lambda f: 0.55
    line = [(100, 100), (700, 260)]
    write(folder, "line-slow.txt", "a line drawn slowly (150 px/s) with a shaking hand",
          draw(rng, line, 150, jitter=0.9, pressure=steady), 6, line)
    write(folder, "line-fast.txt", "a line drawn fast (1500 px/s)",
          draw(rng, line, 1500, jitter=0.7, pressure=steady), 6, line)
    write(folder, "line-mouse.txt", "a mouse's line: no pressure, every point at the same time",
          draw(rng, line, 300, jitter=0.6, pressure=None, times=False), 3, line)
    circle = ellipse_points(400, 300, 120, 120, 0)
    write(folder, "circle.txt", "a circle of radius 120 drawn once round at 400 px/s",
          draw(rng, circle, 400, jitter=0.8, pressure=steady), 6, circle)
    small = ellipse_points(200, 200, 25, 25, 0)
    write(folder, "circle-small.txt", "a small circle (radius 25) drawn slowly",
          draw(rng, small, 120, jitter=0.7, pressure=steady), 3, small)
    vee = [(100, 400), (200, 100), (300, 400)]
    write(folder, "vee-fast.txt", "a V drawn fast (2000 px/s): its points 15 px apart",
          draw(rng, vee, 2000, jitter=0.5, pressure=steady), 6, vee, corners=[vee[1]])
    zig = [(100, 300), (250, 150), (400, 300), (550, 150), (700, 300)]
    write(folder, "zigzag.txt", "a zigzag at 900 px/s, four sharp turns",
          draw(rng, zig, 900, jitter=0.6, pressure=steady), 3, zig, corners=zig[1:-1])
    # Handwriting: loops like a cursive "llll", and arches with cusps like "mmm".
    loops = []
    for k in range(1600):
        u = k / 1600 * 4 * 2 * math.pi
        loops.append((100 + 18 * u - 30 * math.sin(u), 300 - 60 * (1 - math.cos(u)) / 2 * 1.6))
    write(folder, "handwriting-loops.txt", "cursive loops (llll) at 500 px/s, pressure varying",
          draw(rng, loops, 500, jitter=0.7, pressure=lambda f: 0.4 + 0.3 * math.sin(6 * math.pi * f)),
          3, loops)
    arches = []
    for k in range(1201):
        u = k / 1200 * 3 * math.pi
        arches.append((100 + 40 * u / math.pi * 1.5, 300 - 70 * abs(math.sin(u))))
    cusps = [(100 + 60 * i, 300) for i in range(1, 3)]
    write(folder, "handwriting-arches.txt", "arches with cusps (mmm) at 700 px/s",
          draw(rng, arches, 700, jitter=0.6, pressure=steady), 3, arches, corners=cusps)
    ramp = [(100, 200), (700, 200)]
    pts = [(100 + 4 * k, 200, k / 150, round(k * RATE_MS)) for k in range(151)]
    write(folder, "pressure-ramp.txt", "a straight line on one row, the pressure rising from 0 to 1",
          pts, 6, ramp)
    # Too quick for its turn to be among the points (it is cut, by up to half their distance):
    # for the test that it is never overshot.
    flick = [(100, 400), (200, 100), (300, 400)]
    os.makedirs(os.path.join(folder, "..", "turns"), exist_ok=True)
    write(os.path.join(folder, "..", "turns"), "vee-flick.txt",
          "a V flicked (4000 px/s): its points 30 px apart",
          draw(rng, flick, 4000, jitter=0.3, pressure=steady), 3, flick, corners=[flick[1]])


def shapes(folder):
    rng = random.Random(5151)
    os.makedirs(folder, exist_ok=True)
    steady = lambda f: 0.5

    def rect(x0, y0, x1, y1, angle=0.0, over=0.06):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        a = math.radians(angle)
        def r(x, y):
            x, y = x - cx, y - cy
            return (cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a))
        c = [r(x0, y0), r(x1, y0), r(x1, y1), r(x0, y1)]
        end = (c[0][0] + over * (c[1][0] - c[0][0]), c[0][1] + over * (c[1][1] - c[0][1]))
        return c + [c[0], end], c

    def shape(name, description, ideal, expect, speed=500, wobble=None, slow=()):
        size = max(max(p[0] for p in ideal) - min(p[0] for p in ideal),
                   max(p[1] for p in ideal) - min(p[1] for p in ideal))
        w = 0.012 * size if wobble is None else wobble
        write(folder, name, description,
              draw(rng, ideal, speed, jitter=0.8, wobble=w, pressure=steady, hold=True,
                   slow_corners=slow), expect=expect)

    def corner_arcs(path):
        arcs, s = [], 0
        for i in range(len(path) - 1):
            s += math.dist(path[i], path[i + 1])
            arcs.append(s)
        return arcs

    path, c = rect(200, 150, 600, 400)
    shape("rectangle.txt", "a rough rectangle, closed past its start",
          path, "rectangle 400 275 200 125 0", slow=corner_arcs(path))
    path, c = rect(250, 200, 550, 400, angle=25)
    shape("rectangle-turned.txt", "a rough rectangle turned by 25 degrees",
          path, "rectangle 400 300 150 100 25", slow=corner_arcs(path))
    path, c = rect(100, 100, 160, 140, over=0.0)
    shape("rectangle-small.txt", "a small rough rectangle, 60 by 40", path,
          "rectangle 130 120 30 20 0", speed=250, slow=corner_arcs(path))
    tri = [(300, 100), (500, 420), (120, 400), (300, 100), (310, 116)]
    shape("triangle.txt", "a rough triangle", tri,
          "triangle 300 100 500 420 120 400", slow=corner_arcs(tri))
    shape("ellipse.txt", "a rough ellipse, 200 by 100",
          ellipse_points(400, 300, 200, 100, 0, turns=1.04, start_deg=-90), "ellipse 400 300 200 100 0",
          speed=700)
    shape("ellipse-turned.txt", "a rough ellipse turned by 30 degrees",
          ellipse_points(400, 300, 180, 80, 30, turns=1.0), "ellipse 400 300 180 80 30", speed=700)
    shape("circle.txt", "a rough circle of radius 150, ended a little short of its start",
          ellipse_points(400, 300, 150, 150, 0, turns=0.95, start_deg=200), "ellipse 400 300 150 150 0",
          speed=700)
    shape("line.txt", "a rough line", [(100, 300), (700, 330)], "line 100 300 700 330")
    shape("line-steep.txt", "a rough line drawn upwards", [(300, 500), (380, 100)],
          "line 300 500 380 100")
    shape("arrow.txt", "a line with a hook at its end", [(100, 400), (600, 200), (520, 190)],
          "arrow 100 400 600 200 end", slow=[538.5])
    shape("arrow-hook-first.txt", "the hook drawn first, then the shaft",
          [(560, 270), (620, 220), (150, 300)], "arrow 150 300 620 220 start", slow=[78])
    head = [(150, 450), (500, 150), (420, 160), (500, 150), (490, 230)]
    shape("arrow-two-barbs.txt", "a shaft, a barb out and back, the other barb", head,
          "arrow 150 450 500 150 end", slow=corner_arcs(head))

    spiral = []
    for k in range(1201):
        u = k / 1200 * 3 * 2 * math.pi
        r = 20 + 40 * u / (2 * math.pi)
        spiral.append((400 + r * math.cos(u), 300 + r * math.sin(u)))
    shape("spiral.txt", "a spiral of three turns", spiral, "none", speed=800, wobble=1)
    scribble = []
    for k in range(14):
        scribble.append((200 + rng.uniform(0, 300), 200 + rng.uniform(0, 200)))
    shape("scribble.txt", "a scribble", scribble, "none", speed=900, wobble=1)
    zig = [(100 + 60 * i, 200 + (80 if i % 2 else 0)) for i in range(10)]
    shape("zigzag.txt", "a zigzag", zig, "none", slow=corner_arcs(zig))
    shape("circle-twice.txt", "a circle drawn round twice",
          ellipse_points(400, 300, 120, 120, 0, turns=2.0), "none", speed=700)
    penta = [(400 + 150 * math.cos(math.radians(-90 + 72 * k)),
              300 + 150 * math.sin(math.radians(-90 + 72 * k))) for k in range(6)]
    shape("pentagon.txt", "a pentagon", penta, "none", slow=corner_arcs(penta))
    shape("arc.txt", "half a circle, open", ellipse_points(400, 300, 150, 150, 0, turns=0.5),
          "none", speed=600)
    wave = [(100 + k, 300 + 60 * math.sin(k / 40)) for k in range(0, 601, 4)]
    shape("wave.txt", "a wave", wave, "none", speed=700)
    shape("tiny.txt", "a rectangle 8 pixels across", rect(300, 300, 308, 306, over=0)[0], "none",
          speed=60, wobble=0.2)
    path, c = rect(150, 100, 650, 420)
    write(folder, "rectangle-highlighter.txt",
          "a rough rectangle with the highlighter: it straightens to lines only",
          draw(rng, path, 500, jitter=0.8, wobble=5, pressure=steady, hold=True,
               slow_corners=corner_arcs(path)), expect="none lineonly")
    write(folder, "line-highlighter.txt", "a rough line with the highlighter",
          draw(rng, [(120, 200), (640, 180)], 500, jitter=0.8, wobble=5, pressure=steady, hold=True),
          expect="line 120 200 640 180 lineonly")


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "tests", "data", "ink")
    strokes(os.path.join(root, "strokes"))
    shapes(os.path.join(root, "shapes"))
