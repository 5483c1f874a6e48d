#!/usr/bin/env python3
"""Draws the skin menu's garment icons: assets/SkinIcon/<id>_<garment>.png.

Each icon is the garment's silhouette in its preview colour with a darker outline, a soft drop shadow and
its trims, on a transparent background. The shapes are those of game/scene/SkinTemplates.cpp (same units:
x right, y up, about two units tall); keep the two tables in step. Standard library only; the output is
byte-for-byte the same on every run.

Usage: tools/make_skin_icons.py [--out DIR]   (default: assets/SkinIcon beside this script's repository)
"""
import argparse
import math
import os
import struct
import zlib

SIZE = 256          # icon width and height in pixels
MARGIN = 22         # free border around the drawing
SUB = 4             # vertical sub-rows per pixel (anti-aliasing)
OUTLINE = 0.035     # outline half-width, garment units
SHADOW = (0.03, -0.05)  # shadow offset, garment units

LIGHT = (1.0, 1.0, 1.0, 0.35)
DARK = (0.0, 0.0, 0.0, 0.22)
WHITE = (0.98, 0.98, 0.96, 1.0)

# name, right half of the outline (top of the centre line clockwise to its bottom), preview colour, trims.
# A trim is (shape, tone, centre, size, angle in degrees, mirrored, polygon points around the centre).
GARMENTS = [
    ("Tshirt",
     [(0, 0.84), (0.14, 0.86), (0.24, 0.92), (0.30, 1.00), (0.74, 0.93), (1.16, 0.55), (0.92, 0.24),
      (0.66, 0.40), (0.66, -1.00), (0, -1.00)],
     (0.56, 0.79, 0.95),
     []),
    ("Hoodie",
     [(0, 1.36), (0.15, 1.345), (0.28, 1.29), (0.37, 1.19), (0.41, 1.07), (0.42, 0.95), (0.80, 0.86),
      (1.12, 0.30), (1.28, -0.72), (1.00, -0.80), (0.86, -0.10), (0.70, 0.36), (0.72, -1.00), (0, -1.00)],
     (0.97, 0.71, 0.55),
     [("polygon", DARK, (0, 1.02), None, 0, False,
       [(0, 0.26), (0.18, 0.20), (0.24, 0.02), (0.16, -0.18), (0, -0.26), (-0.16, -0.18), (-0.24, 0.02),
        (-0.18, 0.20)]),
      ("box", WHITE, (0.10, 0.56), (0.035, 0.34), 0, True, None),
      ("polygon", DARK, (0, -0.56), None, 0, False, [(-0.42, 0.24), (0.42, 0.24), (0.56, -0.24), (-0.56, -0.24)]),
      ("box", DARK, (1.14, -0.73), (0.30, 0.10), 16, True, None)]),
    ("TankTop",
     [(0, 0.50), (0.16, 0.56), (0.26, 0.72), (0.30, 1.00), (0.50, 1.00), (0.54, 0.72), (0.62, 0.50),
      (0.74, 0.38), (0.74, -1.00), (0, -1.00)],
     (0.62, 0.87, 0.75),
     [("box", DARK, (0, -0.94), (1.48, 0.12), 0, False, None)]),
    ("LongSleeve",
     [(0, 0.84), (0.14, 0.86), (0.24, 0.92), (0.30, 1.00), (0.74, 0.93), (1.10, 0.40), (1.32, -0.70),
      (1.04, -0.78), (0.86, -0.05), (0.68, 0.36), (0.68, -1.00), (0, -1.00)],
     (0.76, 0.69, 0.91),
     [("box", DARK, (1.18, -0.71), (0.30, 0.10), 16, True, None),
      ("box", DARK, (0, -0.94), (1.36, 0.12), 0, False, None)]),
    ("Polo",
     [(0, 0.84), (0.14, 0.86), (0.24, 0.92), (0.30, 1.00), (0.72, 0.93), (1.10, 0.56), (0.88, 0.26),
      (0.64, 0.40), (0.64, -1.00), (0, -1.00)],
     (0.96, 0.86, 0.51),
     [("polygon", WHITE, (0, 0), None, 0, True, [(0.02, 0.84), (0.16, 0.88), (0.30, 1.00), (0.24, 0.66)]),
      ("box", DARK, (0, 0.66), (0.12, 0.36), 0, False, None),
      ("disc", WHITE, (0, 0.74), (0.035, 0), 0, False, None),
      ("disc", WHITE, (0, 0.58), (0.035, 0), 0, False, None)]),
    ("Dress",
     [(0, 0.78), (0.16, 0.82), (0.26, 0.92), (0.28, 1.02), (0.46, 1.02), (0.50, 0.78), (0.56, 0.56),
      (0.48, 0.22), (0.44, 0.08), (0.70, -0.50), (1.00, -1.14), (0.50, -1.22), (0, -1.24)],
     (0.96, 0.65, 0.75),
     [("box", DARK, (0, 0.14), (0.90, 0.10), 0, False, None),
      ("disc", WHITE, (0.22, 0.14), (0.06, 0), 0, False, None)]),
    ("Skirt",
     [(0, 0.62), (0.62, 0.62), (0.64, 0.46), (0.86, -0.30), (1.06, -0.92), (0.54, -1.00), (0, -1.02)],
     (0.95, 0.61, 0.56),
     [("box", DARK, (0, 0.54), (1.26, 0.16), 0, False, None),
      ("disc", WHITE, (0.40, 0.54), (0.045, 0), 0, False, None),
      ("box", LIGHT, (0.34, -0.22), (0.025, 1.30), 10, True, None)]),
    ("Shorts",
     [(0, 0.70), (0.84, 0.70), (0.90, 0.10), (0.98, -0.64), (0.14, -0.70), (0, -0.12)],
     (0.50, 0.81, 0.80),
     [("box", DARK, (0, 0.62), (1.68, 0.16), 0, False, None),
      ("box", LIGHT, (0.56, -0.62), (0.84, 0.08), 4, True, None)]),
    ("Apron",
     [(0, 0.96), (0.40, 0.96), (0.42, 0.40), (0.48, 0.24), (0.86, 0.14), (0.84, -0.92), (0.70, -1.06),
      (0, -1.08)],
     (0.85, 0.71, 0.89),
     [("box", WHITE, (0.28, 1.16), (0.06, 0.46), 28, True, None),
      ("box", DARK, (0, 0.14), (1.60, 0.08), 0, False, None),
      ("box", LIGHT, (0, -0.36), (0.90, 0.40), 0, False, None)]),
    ("Jacket",
     [(0, 0.55), (0.22, 0.90), (0.30, 1.00), (0.76, 0.94), (1.12, 0.40), (1.34, -0.72), (1.06, -0.80),
      (0.88, -0.05), (0.70, 0.36), (0.70, -1.00), (0, -1.00)],
     (0.58, 0.66, 0.84),
     [("polygon", LIGHT, (0, 0), None, 0, True, [(0.02, 0.56), (0.24, 0.92), (0.36, 0.50)]),
      ("box", WHITE, (0, -0.22), (0.05, 1.54), 0, False, None),
      ("box", DARK, (0.40, -0.55), (0.34, 0.06), 0, True, None),
      ("box", DARK, (1.20, -0.73), (0.30, 0.10), 16, True, None)]),
]


def full_outline(half):
    """The closed outline: the right half, then the mirror of its inner points from bottom to top."""
    return list(half) + [(-x, y) for (x, y) in reversed(half[1:-1])]


def trim_polygons(trim):
    """The trim's polygons in garment units (two when mirrored)."""
    shape, _tone, (cx, cy), size, angle, mirrored, points = trim
    if shape == "box":
        w, h = size
        local = [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]
    elif shape == "disc":
        r = size[0]
        local = [(r * math.cos(2 * math.pi * k / 40), r * math.sin(2 * math.pi * k / 40)) for k in range(40)]
    else:
        local = points
    out = []
    for side in ((1, -1) if mirrored else (1,)):
        a = math.radians(angle * side)
        ca, sa = math.cos(a), math.sin(a)
        poly = []
        for (x, y) in local:
            x *= side if shape == "polygon" else 1
            poly.append((cx * side + x * ca - y * sa, cy + x * sa + y * ca))
        out.append(poly)
    return out


def stroke_polygons(outline, half_width):
    """Quads along every edge and discs at every corner: their union is the outline's stroke."""
    polys = []
    n = len(outline)
    for i in range(n):
        (x0, y0), (x1, y1) = outline[i], outline[(i + 1) % n]
        length = math.hypot(x1 - x0, y1 - y0) or 1.0
        nx, ny = -(y1 - y0) / length * half_width, (x1 - x0) / length * half_width
        polys.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
        polys.append([(x0 + half_width * math.cos(2 * math.pi * k / 16),
                       y0 + half_width * math.sin(2 * math.pi * k / 16)) for k in range(16)])
    return polys


def spans(polygon, y):
    """The x intervals inside a polygon on the horizontal line y (even-odd rule)."""
    xs = []
    n = len(polygon)
    for i in range(n):
        (x0, y0), (x1, y1) = polygon[i], polygon[(i + 1) % n]
        if (y0 <= y < y1) or (y1 <= y < y0):
            xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
    xs.sort()
    return [(xs[i], xs[i + 1]) for i in range(0, len(xs) - 1, 2)]


def union(intervals):
    merged = []
    for a, b in sorted(intervals):
        if merged and a <= merged[-1][1]:
            merged[-1] = (merged[-1][0], max(merged[-1][1], b))
        else:
            merged.append((a, b))
    return merged


def coverage(polygons):
    """Per-pixel coverage (0..1) of the union of polygons given in pixel coordinates (y down)."""
    cover = [[0.0] * SIZE for _ in range(SIZE)]
    for row in range(SIZE):
        line = cover[row]
        for s in range(SUB):
            y = row + (s + 0.5) / SUB
            for a, b in union([iv for p in polygons for iv in spans(p, y)]):
                a, b = max(a, 0.0), min(b, float(SIZE))
                if b <= a:
                    continue
                first, last = int(a), min(int(b), SIZE - 1)
                for px in range(first, last + 1):
                    overlap = min(b, px + 1) - max(a, px)
                    if overlap > 0:
                        line[px] += overlap / SUB
    return cover


def blend(image, polygons, rgba):
    r, g, b, alpha = rgba
    cover = coverage(polygons)
    for row in range(SIZE):
        for px in range(SIZE):
            c = min(cover[row][px], 1.0) * alpha
            if c <= 0:
                continue
            pr, pg, pb, pa = image[row][px]
            # Premultiplied "over".
            image[row][px] = (r * c + pr * (1 - c), g * c + pg * (1 - c), b * c + pb * (1 - c), c + pa * (1 - c))


def to_pixels(polygons, scale, ox, oy):
    return [[(ox + x * scale, oy - y * scale) for (x, y) in poly] for poly in polygons]


def draw(garment):
    name, half, color, trims = garment
    body = full_outline(half)
    trim_polys = [(trim[1], poly) for trim in trims for poly in trim_polygons(trim)]
    every = body + [p for _, poly in trim_polys for p in poly]
    lo_x = min(x for x, _ in every) - OUTLINE - max(SHADOW[0], 0)
    hi_x = max(x for x, _ in every) + OUTLINE + max(SHADOW[0], 0)
    lo_y = min(y for _, y in every) - OUTLINE + min(SHADOW[1], 0)
    hi_y = max(y for _, y in every) + OUTLINE
    scale = (SIZE - 2 * MARGIN) / max(hi_x - lo_x, hi_y - lo_y)
    ox = SIZE / 2 - (lo_x + hi_x) / 2 * scale
    oy = SIZE / 2 + (lo_y + hi_y) / 2 * scale

    image = [[(0.0, 0.0, 0.0, 0.0)] * SIZE for _ in range(SIZE)]
    stroke = stroke_polygons(body, OUTLINE)
    shadow = [[(x + SHADOW[0], y + SHADOW[1]) for (x, y) in p] for p in [body] + stroke]
    blend(image, to_pixels(shadow, scale, ox, oy), (0.0, 0.0, 0.0, 0.16))
    outline_color = tuple(c * 0.55 for c in color) + (1.0,)
    blend(image, to_pixels([body] + stroke, scale, ox, oy), outline_color)
    blend(image, to_pixels([body], scale, ox, oy), tuple(color) + (1.0,))
    for tone, poly in trim_polys:
        blend(image, to_pixels([poly], scale, ox, oy), tone)
    return image


def png(image):
    raw = bytearray()
    for row in image:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            if a <= 0:
                raw += b"\0\0\0\0"
                continue
            # Straight alpha from premultiplied values.
            raw += bytes(min(255, round(v / a * 255)) for v in (r, g, b)) + bytes([min(255, round(a * 255))])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(repo, "assets", "SkinIcon"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for index, garment in enumerate(GARMENTS):
        path = os.path.join(args.out, f"{index}_{garment[0]}.png")
        with open(path, "wb") as f:
            f.write(png(draw(garment)))
        print(path)


if __name__ == "__main__":
    main()
