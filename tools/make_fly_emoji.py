#!/usr/bin/python3
"""Draws the praise stickers of the fly text: assets/Fly_Emoji/<name>.png, and the sheet docs/fly-emoji.png.

Each sticker is 256 x 256 RGBA on a transparent background, drawn like the house-ad cards: flat pastel
shapes with a thin ink line, a soft highlight and shade, the whole cut out as a die-cut sticker with a white
rim, a soft dark outline and a faint drop shadow. Shapes are signed distances in image units (x right, y down,
0..1; negative inside) that never overstate the true distance, so whole squares far from an edge are filled
at once and only pixels near an edge are supersampled (4 x 4 samples); soft layers fade over a width instead.

Standard library only; the output is byte-for-byte the same on every run.

Usage: tools/make_fly_emoji.py [--out DIR] [--sheet FILE | --no-sheet]
       (defaults: assets/Fly_Emoji and docs/fly-emoji.png of this script's repository)
"""

# Index of this file:
# [SECTION] Signed distances (image units; negative inside)
# [SECTION] Look
# [SECTION] The stickers
# [SECTION] Rasterising
# [SECTION] The sheet
# [SECTION] Command line

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The house PNG writer, label glyphs and the signed distances both tools draw with.
from make_masks import (SQRT2, box, circle, draw_label, encode_png, heart, polygon,  # noqa: E402
                        rounded_box, star_points)

SIZE = 256          # sticker width and height in pixels
SUB = 4             # supersamples per pixel side on hard edges


# [SECTION] Signed distances (image units; negative inside)

def ellipse(u, v, cx, cy, rx, ry):
    """A lower bound of the distance to an ellipse (exact on circles)."""
    return (math.hypot((u - cx) / rx, (v - cy) / ry) - 1.0) * min(rx, ry)


def segment(u, v, ax, ay, bx, by, half_width):
    ex, ey = bx - ax, by - ay
    t = ((u - ax) * ex + (v - ay) * ey) / (ex * ex + ey * ey)
    t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
    return math.hypot(u - ax - ex * t, v - ay - ey * t) - half_width


def arc(u, v, cx, cy, r, a0, a1, half_width):
    """A round-capped stroke along the circle from angle a0 to a1 (degrees, y down: 90 is straight down)."""
    a = math.degrees(math.atan2(v - cy, u - cx))
    while a < a0:
        a += 360.0
    if a <= a1:
        return abs(math.hypot(u - cx, v - cy) - r) - half_width
    ends = []
    for deg in (a0, a1):
        t = math.radians(deg)
        ends.append(math.hypot(u - cx - r * math.cos(t), v - cy - r * math.sin(t)))
    return min(ends) - half_width


def sparkle(u, v, cx, cy, r, thin=0.28):
    """A four-pointed twinkle of radius r."""
    t = r * thin
    return polygon(u, v, [(cx, cy - r), (cx + t, cy - t), (cx + r, cy), (cx + t, cy + t),
                          (cx, cy + r), (cx - t, cy + t), (cx - r, cy), (cx - t, cy - t)])


def rotate(u, v, cx, cy, degrees):
    """(u, v) turned by -degrees about (cx, cy): a shape drawn in the result turns by +degrees."""
    a = math.radians(-degrees)
    c, s = math.cos(a), math.sin(a)
    x, y = u - cx, v - cy
    return cx + x * c - y * s, cy + x * s + y * c


def smooth_union(a, b, k):
    h = max(k - abs(a - b), 0.0) / k
    return min(a, b) - h * h * k * 0.25


def union(*ds):
    return min(ds)


# [SECTION] Look

def rgb(hex_text, alpha=1.0):
    return (int(hex_text[0:2], 16) / 255.0, int(hex_text[2:4], 16) / 255.0, int(hex_text[4:6], 16) / 255.0, alpha)


INK = rgb("2f2a45")
WHITE = rgb("ffffff")
YELLOW = rgb("ffd45e")
YELLOW_SHADE = rgb("f6ae45")
PINK = rgb("ff6f8e")
PINK_SOFT = rgb("ff8fa6", 0.55)
RED = rgb("ff5c7a")
LAVENDER = rgb("a897f5")
MINT = rgb("5fd3ad")
SKY = rgb("6fb2f5")
ORANGE = rgb("ffa24c")
PEACH = rgb("ffd9b0")
PEACH_SHADE = rgb("f7b98a")
TONGUE = rgb("ff8a9b")
MOUTH = rgb("6b3448")

LINE = 0.011        # half width of the ink line around a shape
RIM = 0.046         # the white rim around the art
OUTLINE = 0.016     # the soft dark outline beyond the rim


def fill(sdf, color):
    return ("fill", sdf, color, 0.0)


def soft(sdf, color, feather):
    return ("fill", sdf, color, feather)


def inked(sdf, color, line=LINE):
    """A shape in `color` with the ink line around it (the line straddles the edge)."""
    return [fill(lambda u, v: sdf(u, v) - line, INK), fill(lambda u, v: sdf(u, v) + line, color)]


def clipped(shape, clip):
    """`shape` kept inside `clip` (for highlights and shades)."""
    return lambda u, v: max(shape(u, v), clip(u, v))


def shading(body, light=(0.0, 0.0), shade_color=None, cx=0.5, cy=0.5, r=0.3):
    """A shade over the lower right of a round body and a soft highlight at its upper left."""
    layers = []
    if shade_color is not None:
        layers.append(fill(clipped(lambda u, v: -circle(u, v, cx - 0.06 * r / 0.3, cy - 0.08 * r / 0.3, r * 1.02),
                                   lambda u, v: body(u, v) + LINE), shade_color))
    hx, hy = light
    layers.append(soft(lambda u, v: ellipse(u, v, cx - r * 0.42 + hx, cy - r * 0.52 + hy, r * 0.28, r * 0.16),
                       rgb("ffffff", 0.55), 0.02))
    return layers


# [SECTION] The stickers

def face_base(cx=0.5, cy=0.52, r=0.34):
    body = lambda u, v: circle(u, v, cx, cy, r)  # noqa: E731
    layers = inked(body, YELLOW)
    layers += shading(body, shade_color=YELLOW_SHADE, cx=cx, cy=cy, r=r)
    return body, layers


def cheeks(cx=0.5, cy=0.52, spread=0.2, y=0.09):
    return [soft(lambda u, v: ellipse(u, v, cx - spread, cy + y, 0.055, 0.035), PINK_SOFT, 0.025),
            soft(lambda u, v: ellipse(u, v, cx + spread, cy + y, 0.055, 0.035), PINK_SOFT, 0.025)]


def open_smile(cx=0.5, top=0.6, half=0.14, depth=0.15):
    """A wide open laugh: a flat top edge, a round bottom, a tongue."""
    def mouth(u, v):
        return max(ellipse(u, v, cx, top, half, depth), top - 0.002 - v)
    tongue = clipped(lambda u, v: ellipse(u, v, cx, top + depth * 0.95, half * 0.62, depth * 0.5),
                     lambda u, v: mouth(u, v) + 0.012)
    return [fill(lambda u, v: mouth(u, v) - 0.012, INK), fill(lambda u, v: mouth(u, v) + 0.004, MOUTH),
            fill(tongue, TONGUE)]


def smile():
    body, layers = face_base()
    # Happy closed eyes: upturned arcs.
    for ex in (0.385, 0.615):
        layers.append(fill(lambda u, v, ex=ex: arc(u, v, ex, 0.475, 0.055, 200.0, 340.0, 0.018), INK))
    layers += cheeks()
    layers += open_smile()
    return body, layers


def heart_eyes():
    body, layers = face_base()
    for ex in (0.375, 0.625):
        h = lambda u, v, ex=ex: heart(*rotate(u, v, ex, 0.45, -10 if ex < 0.5 else 10), ex, 0.45, 0.075)  # noqa
        layers += inked(h, RED, 0.009)
        layers.append(soft(lambda u, v, ex=ex: ellipse(u, v, ex - 0.035, 0.415, 0.02, 0.014), rgb("ffffff", 0.8),
                           0.012))
    layers += open_smile(top=0.61, half=0.12, depth=0.12)
    return body, layers


def star_face():
    pts = star_points(0.5, 0.53, 0.4, 0.2, turn=0.0)

    def body(u, v):
        return polygon(u, v, pts) - 0.035  # rounded points

    layers = inked(body, YELLOW)
    layers.append(fill(clipped(lambda u, v: -circle(u, v, 0.44, 0.45, 0.36), lambda u, v: body(u, v) + LINE),
                       YELLOW_SHADE))
    layers.append(soft(lambda u, v: ellipse(u, v, 0.4, 0.34, 0.05, 0.025), rgb("ffffff", 0.6), 0.02))
    for ex in (0.44, 0.56):
        layers.append(fill(lambda u, v, ex=ex: ellipse(u, v, ex, 0.52, 0.022, 0.032), INK))
        layers.append(fill(lambda u, v, ex=ex: circle(u, v, ex + 0.007, 0.508, 0.008), WHITE))
    layers.append(fill(lambda u, v: arc(u, v, 0.5, 0.565, 0.04, 20.0, 160.0, 0.011), INK))
    layers += cheeks(cy=0.53, spread=0.115, y=0.06)
    return body, layers


def thumbs_up():
    # The fist, the thumb pointing up, the cuff.
    def fist(u, v):
        return rounded_box(u, v, 0.545, 0.6, 0.17, 0.15, 0.07)

    def thumb(u, v):
        ru, rv = rotate(u, v, 0.47, 0.37, 12)
        return rounded_box(ru, rv, 0.47, 0.36, 0.06, 0.16, 0.06)

    def cuff(u, v):
        return rounded_box(u, v, 0.3, 0.6, 0.075, 0.17, 0.035)

    def hand(u, v):
        return smooth_union(fist(u, v), thumb(u, v), 0.05)

    def body(u, v):
        return min(hand(u, v), cuff(u, v))

    layers = inked(hand, PEACH)
    layers.append(fill(clipped(lambda u, v: v - 0.68, lambda u, v: hand(u, v) + LINE), PEACH_SHADE))
    # Finger creases.
    for y in (0.55, 0.635):
        layers.append(fill(lambda u, v, y=y: segment(u, v, 0.6, y, 0.7, y, 0.0085), INK))
    layers.append(fill(lambda u, v: segment(u, v, 0.395, 0.47, 0.53, 0.47, 0.0085), INK))
    layers.append(soft(lambda u, v: ellipse(u, v, 0.45, 0.26, 0.022, 0.05), rgb("ffffff", 0.55), 0.02))
    layers += inked(cuff, SKY)
    layers.append(soft(lambda u, v: ellipse(u, v, 0.285, 0.5, 0.018, 0.05), rgb("ffffff", 0.5), 0.02))
    return body, layers


def sparkles():
    big = lambda u, v: sparkle(u, v, 0.45, 0.5, 0.3, 0.3) - 0.02  # noqa: E731
    small = lambda u, v: sparkle(u, v, 0.74, 0.26, 0.13, 0.32) - 0.012  # noqa: E731
    tiny = lambda u, v: sparkle(u, v, 0.75, 0.72, 0.095, 0.34) - 0.01  # noqa: E731

    def body(u, v):
        return smooth_union(smooth_union(big(u, v), small(u, v), 0.12), tiny(u, v), 0.12)

    layers = inked(big, LAVENDER) + inked(small, MINT) + inked(tiny, YELLOW)
    layers.append(fill(clipped(lambda u, v: (u - 0.45) + (v - 0.5) - 0.0,
                               lambda u, v: big(u, v) + LINE), rgb("8d79ea")))
    layers.append(soft(lambda u, v: ellipse(u, v, 0.42, 0.4, 0.02, 0.06), rgb("ffffff", 0.7), 0.02))
    layers.append(soft(lambda u, v: circle(u, v, 0.72, 0.24, 0.015), rgb("ffffff", 0.7), 0.015))
    return body, layers


def party_popper():
    # The cone, pointing down-left, its mouth up-right; confetti and streamers burst from the mouth.
    tip = (0.2, 0.82)
    mouth_a, mouth_b = (0.42, 0.36), (0.66, 0.6)
    cone = lambda u, v: polygon(u, v, [tip, mouth_a, mouth_b]) - 0.012  # noqa: E731

    def streamer(u, v):
        return min(arc(u, v, 0.62, 0.28, 0.1, 150.0, 300.0, 0.022),
                   arc(u, v, 0.8, 0.48, 0.09, 200.0, 350.0, 0.022))

    bits = [("circle", 0.4, 0.2, 0.035, MINT), ("circle", 0.86, 0.3, 0.03, SKY),
            ("circle", 0.78, 0.76, 0.032, LAVENDER), ("star", 0.63, 0.13, 0.06, YELLOW),
            ("star", 0.88, 0.62, 0.05, PINK)]

    def bit_sdf(kind, x, y, r):
        if kind == "circle":
            return lambda u, v: circle(u, v, x, y, r)
        pts = star_points(x, y, r, r * 0.5, turn=math.radians(12))
        return lambda u, v: polygon(u, v, pts) - 0.008

    def body(u, v):
        d = smooth_union(cone(u, v), streamer(u, v), 0.1)
        for kind, x, y, r, _ in bits:
            d = smooth_union(d, bit_sdf(kind, x, y, r)(u, v), 0.12)
        return d

    layers = inked(streamer, PINK, 0.009)
    layers += inked(cone, ORANGE)
    # Stripes across the cone.
    for t in (0.3, 0.55, 0.8):
        ax = tip[0] + (mouth_a[0] - tip[0]) * t
        ay = tip[1] + (mouth_a[1] - tip[1]) * t
        bx = tip[0] + (mouth_b[0] - tip[0]) * t
        by = tip[1] + (mouth_b[1] - tip[1]) * t
        layers.append(fill(clipped(lambda u, v, a=(ax, ay), b=(bx, by): segment(u, v, a[0], a[1], b[0], b[1], 0.026),
                                   lambda u, v: cone(u, v) + LINE), YELLOW))
    layers.append(fill(lambda u, v: ellipse(*rotate(u, v, 0.54, 0.48, 45), 0.54, 0.48, 0.175, 0.05), INK))
    layers.append(fill(lambda u, v: ellipse(*rotate(u, v, 0.54, 0.48, 45), 0.54, 0.48, 0.155, 0.032),
                       rgb("ffe9a8")))
    for kind, x, y, r, color in bits:
        layers += inked(bit_sdf(kind, x, y, r), color, 0.008)
    return body, layers


def wink():
    body, layers = face_base()
    # One eye open with a glint, the other closed in a wink; a grin with the tongue out.
    layers.append(fill(lambda u, v: ellipse(u, v, 0.39, 0.45, 0.035, 0.05), INK))
    layers.append(fill(lambda u, v: circle(u, v, 0.4, 0.432, 0.013), WHITE))
    layers.append(fill(lambda u, v: arc(u, v, 0.615, 0.47, 0.055, 200.0, 340.0, 0.018), INK))
    layers += cheeks()

    def mouth(u, v):
        return max(ellipse(u, v, 0.5, 0.6, 0.15, 0.1), 0.6 - 0.002 - v)

    layers += [fill(lambda u, v: mouth(u, v) - 0.012, INK), fill(lambda u, v: mouth(u, v) + 0.004, MOUTH)]
    tongue = lambda u, v: max(ellipse(u, v, 0.56, 0.69, 0.065, 0.075), 0.63 - v)  # noqa: E731
    layers += inked(tongue, TONGUE, 0.009)
    layers.append(fill(lambda u, v: segment(u, v, 0.56, 0.66, 0.56, 0.71, 0.006), rgb("e2637a")))
    return body, layers


def roller_heart():
    # The house-ad roller (pink drum, grey arm, orange grip) over a heart it has just painted.
    drum = lambda u, v: rounded_box(*rotate(u, v, 0.45, 0.27, -15), 0.45, 0.27, 0.24, 0.085, 0.085)  # noqa: E731
    heart_d = lambda u, v: heart(u, v, 0.33, 0.69, 0.13)  # noqa: E731
    arm = [(0.69, 0.22), (0.78, 0.27), (0.78, 0.42), (0.64, 0.47), (0.64, 0.53)]
    grip = lambda u, v: segment(u, v, 0.64, 0.58, 0.61, 0.8, 0.045)  # noqa: E731

    def arm_d(u, v):
        return min(segment(u, v, *arm[i], *arm[i + 1], 0.016) for i in range(len(arm) - 1))

    def body(u, v):
        return smooth_union(smooth_union(min(drum(u, v), arm_d(u, v)), grip(u, v), 0.05), heart_d(u, v), 0.08)

    layers = inked(heart_d, RED)
    layers.append(soft(lambda u, v: ellipse(u, v, 0.27, 0.63, 0.03, 0.02), rgb("ffffff", 0.6), 0.015))
    layers += inked(arm_d, rgb("5a5470"), 0.006)
    layers += inked(grip, ORANGE)
    layers.append(soft(lambda u, v: segment(u, v, 0.625, 0.61, 0.608, 0.75, 0.008), rgb("ffffff", 0.5), 0.012))
    layers += inked(drum, PINK)
    layers.append(fill(lambda u, v: rounded_box(*rotate(u, v, 0.45, 0.27, -15), 0.44, 0.24, 0.17, 0.022, 0.022),
                       rgb("ffb3c2")))
    return body, layers


def rainbow():
    colors = [RED, ORANGE, YELLOW, MINT, SKY, LAVENDER]
    cx, cy = 0.5, 0.66
    band = 0.042
    outer = 0.37

    def arch(u, v):
        # The upper half-ring of all the bands together.
        d = abs(math.hypot(u - cx, v - cy) - (outer - band * len(colors) / 2)) - band * len(colors) / 2
        return max(d, v - cy)

    cloud_l = lambda u, v: union(circle(u, v, 0.19, 0.68, 0.075), circle(u, v, 0.27, 0.66, 0.085),  # noqa: E731
                                 rounded_box(u, v, 0.23, 0.72, 0.12, 0.045, 0.045))
    cloud_r = lambda u, v: union(circle(u, v, 0.81, 0.68, 0.075), circle(u, v, 0.73, 0.66, 0.085),  # noqa: E731
                                 rounded_box(u, v, 0.77, 0.72, 0.12, 0.045, 0.045))

    def body(u, v):
        return min(arch(u, v), cloud_l(u, v), cloud_r(u, v))

    layers = [fill(lambda u, v: arch(u, v) - LINE, INK)]
    for i, color in enumerate(colors):
        r_out = outer - band * i
        layers.append(fill(lambda u, v, r=r_out: max(abs(math.hypot(u - cx, v - cy) - (r - band / 2)) - band / 2,
                                                     v - cy, arch(u, v) + LINE), color))
    layers.append(soft(lambda u, v: arc(u, v, cx, cy, outer - band * 0.5, 205.0, 250.0, 0.008),
                       rgb("ffffff", 0.55), 0.01))
    for cloud in (cloud_l, cloud_r):
        layers += inked(cloud, WHITE)
        layers.append(fill(clipped(lambda u, v: 0.725 - v, lambda u, v, c=cloud: c(u, v) + LINE),
                           rgb("e4e6f7")))
    return body, layers


def crown():
    pts = [(0.18, 0.34), (0.34, 0.52), (0.5, 0.26), (0.66, 0.52), (0.82, 0.34), (0.76, 0.7), (0.24, 0.7)]
    top = lambda u, v: polygon(u, v, pts) - 0.02  # noqa: E731
    band = lambda u, v: rounded_box(u, v, 0.5, 0.72, 0.28, 0.06, 0.03)  # noqa: E731
    balls = [(0.18, 0.31), (0.5, 0.22), (0.82, 0.31)]

    def body(u, v):
        d = smooth_union(top(u, v), band(u, v), 0.03)
        for x, y in balls:
            d = min(d, circle(u, v, x, y, 0.045))
        return d

    layers = inked(top, YELLOW)
    layers.append(fill(clipped(lambda u, v: 0.56 - v, lambda u, v: top(u, v) + LINE), YELLOW_SHADE))
    layers += inked(band, rgb("ffc24d"))
    for x, color in ((0.32, MINT), (0.5, RED), (0.68, SKY)):
        layers += inked(lambda u, v, x=x: heart(u, v, x, 0.72, 0.035) if x == 0.5
                        else rounded_box(*rotate(u, v, x, 0.72, 45), x, 0.72, 0.03, 0.03, 0.008), color, 0.007)
    for x, y in balls:
        layers += inked(lambda u, v, x=x, y=y: circle(u, v, x, y, 0.035), PINK, 0.009)
    layers.append(soft(lambda u, v: ellipse(u, v, 0.42, 0.44, 0.02, 0.06), rgb("ffffff", 0.55), 0.02))
    return body, layers


STICKERS = [
    ("smile", smile), ("heart_eyes", heart_eyes), ("star", star_face), ("thumbs_up", thumbs_up),
    ("sparkles", sparkles), ("party_popper", party_popper), ("wink", wink), ("roller_heart", roller_heart),
    ("rainbow", rainbow), ("crown", crown),
]


# [SECTION] Rasterising

class Canvas:
    """Premultiplied RGBA floats, row 0 at the top."""

    def __init__(self):
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE * SIZE)]

    def blend(self, i, color, coverage):
        a = color[3] * coverage
        if a <= 0.0:
            return
        p = self.px[i]
        k = 1.0 - a
        p[0] = color[0] * a + p[0] * k
        p[1] = color[1] * a + p[1] * k
        p[2] = color[2] * a + p[2] * k
        p[3] = a + p[3] * k

    def draw(self, sdf, color, feather=0.0):
        """Composites the shape: hard edges by 4 x 4 supersampling, soft ones faded over `feather`."""
        inv = 1.0 / SIZE
        f = feather * SIZE
        samples = [(i + 0.5) / SUB for i in range(SUB)]
        full = SUB * SUB

        def visit(x0, y0, size):
            c = size / 2
            d = sdf((x0 + c) * inv, (y0 + c) * inv) * SIZE
            reach = c * SQRT2 + f / 2 + 1e-6
            if d > reach:
                return
            if d < -reach:
                for y in range(y0, y0 + size):
                    for x in range(x0, x0 + size):
                        self.blend(y * SIZE + x, color, 1.0)
                return
            if size == 1:
                if f > 0.0:
                    t = min(max(0.5 - d / f, 0.0), 1.0)
                    coverage = t * t * (3.0 - 2.0 * t)
                else:
                    hits = 0
                    for sy in samples:
                        for sx in samples:
                            if sdf((x0 + sx) * inv, (y0 + sy) * inv) < 0:
                                hits += 1
                    coverage = hits / full
                self.blend(y0 * SIZE + x0, color, coverage)
                return
            h = size // 2
            visit(x0, y0, h)
            visit(x0 + h, y0, h)
            visit(x0, y0 + h, h)
            visit(x0 + h, y0 + h, h)

        block = 32
        for by in range(0, SIZE, block):
            for bx in range(0, SIZE, block):
                visit(bx, by, block)

    def rgba_rows(self):
        """Straight-alpha rows, top first. Fully clear pixels carry the ink colour, so filtering at the cut
        edge never darkens towards black."""
        ink = bytes(round(c * 255) for c in INK[:3])
        rows = []
        for y in range(SIZE):
            line = bytearray()
            for x in range(SIZE):
                r, g, b, a = self.px[y * SIZE + x]
                a8 = round(a * 255)
                if a8 == 0:
                    line += ink + b"\x00"
                    continue
                line += bytes((min(255, round(r / a * 255)), min(255, round(g / a * 255)),
                               min(255, round(b / a * 255)), a8))
            rows.append(bytes(line))
        return rows


def render(sticker):
    body, layers = sticker()
    canvas = Canvas()
    # The cut-out: a faint drop shadow, the soft dark outline, the white rim, then the art.
    canvas.draw(lambda u, v: body(u, v - 0.022) - RIM - OUTLINE, rgb("2f2a45", 0.22), 0.035)
    canvas.draw(lambda u, v: body(u, v) - RIM - OUTLINE, rgb("2f2a45", 0.9), 0.008)
    canvas.draw(lambda u, v: body(u, v) - RIM, WHITE)
    for _, sdf, color, feather in layers:
        canvas.draw(sdf, color, feather)
    return canvas.rgba_rows()


# [SECTION] The sheet

TOP = (253, 232, 240)       # the house-ad card's pink, fading to its blue
BOTTOM = (226, 234, 253)
LABEL_INK = (70, 64, 96)
COLUMNS = 5
GAP = 24
LABEL = 28


def sheet(stickers):
    rows_count = (len(stickers) + COLUMNS - 1) // COLUMNS
    cell_w, cell_h = SIZE + GAP, SIZE + LABEL + GAP
    width, height = COLUMNS * cell_w + GAP, rows_count * cell_h + GAP
    img = bytearray()
    for y in range(height):
        t = y / (height - 1)
        img += bytes(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM)) * width

    def put(x, y):
        i = (y * width + x) * 3
        img[i:i + 3] = bytes(LABEL_INK)

    for index, (name, rows) in enumerate(stickers):
        ox = GAP + (index % COLUMNS) * cell_w
        oy = GAP + (index // COLUMNS) * cell_h
        for y, row in enumerate(rows):
            for x in range(SIZE):
                a = row[x * 4 + 3] / 255.0
                if a == 0.0:
                    continue
                i = ((oy + y) * width + ox + x) * 3
                for k in range(3):
                    img[i + k] = round(img[i + k] * (1 - a) + row[x * 4 + k] * a)
        # The name, centred under the sticker, in 3 x 5 glyphs drawn 3 pixels a dot.
        scale = 3
        text_w = len(name) * 4 * scale - scale
        draw_label(put, ox + (SIZE - text_w) // 2, oy + SIZE + 8, name, scale)
    rows = [bytes(img[y * width * 3:(y + 1) * width * 3]) for y in range(height)]
    return encode_png(width, height, 2, 3, rows)


# [SECTION] Command line

def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(repo, "assets", "Fly_Emoji"))
    parser.add_argument("--sheet", default=os.path.join(repo, "docs", "fly-emoji.png"))
    parser.add_argument("--no-sheet", action="store_true", help="write the stickers only")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    drawn = []
    for name, sticker in STICKERS:
        rows = render(sticker)
        drawn.append((name, rows))
        with open(os.path.join(args.out, name + ".png"), "wb") as f:
            f.write(encode_png(SIZE, SIZE, 6, 4, rows))
    if not args.no_sheet:
        os.makedirs(os.path.dirname(os.path.abspath(args.sheet)), exist_ok=True)
        with open(args.sheet, "wb") as f:
            f.write(sheet(drawn))


if __name__ == "__main__":
    main()
