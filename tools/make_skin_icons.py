#!/usr/bin/env python3
"""Draws the skin menu's garment icons: assets/SkinIcon/<id>_<garment>.png.

Each icon is the garment's silhouette in its preview colour with a darker outline, a soft drop shadow and
its trims, on a transparent background, all read from game/scene/GarmentTable.inc, the table that
game/scene/SkinTemplates.cpp builds the models from (so icon and model cannot drift apart). Standard library
only; the output is byte-for-byte the same on every run.

Usage: tools/make_skin_icons.py [--out DIR]   (default: assets/SkinIcon beside this script's repository)
"""
import argparse
import json
import math
import os
import struct
import zlib

SIZE = 256          # icon width and height in pixels
MARGIN = 22         # free border around the drawing
SUB = 4             # vertical sub-rows per pixel (anti-aliasing)

TABLE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "game", "scene",
                     "GarmentTable.inc")


def load_table(path=TABLE):
    """The garment table: JSON inside the C++ raw string that SkinTemplates.cpp includes."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return json.loads(text[text.index('R"json(') + len('R"json('):text.rindex(')json"')])


def circle(cx, cy, r, sides):
    return [(cx + r * math.cos(2 * math.pi * k / sides), cy + r * math.sin(2 * math.pi * k / sides))
            for k in range(sides)]


def offset_polyline(line, distance):
    """The polyline moved `distance` along its left normal, mitred at the joints (as SkinTemplates.cpp)."""
    def left_normal(a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        return (-dy / length, dx / length)

    n = len(line)
    out = []
    for i in range(n):
        if i == 0:
            nx, ny = left_normal(line[0], line[1])
        elif i == n - 1:
            nx, ny = left_normal(line[n - 2], line[n - 1])
        else:
            a, b = left_normal(line[i - 1], line[i]), left_normal(line[i], line[i + 1])
            mx, my = a[0] + b[0], a[1] + b[1]
            length = math.hypot(mx, my)
            mx, my = mx / length, my / length
            scale = 1.0 / max(mx * a[0] + my * a[1], 0.5)
            nx, ny = mx * scale, my * scale
        out.append((line[i][0] + nx * distance, line[i][1] + ny * distance))
    return out


def trim_polygons(trim):
    """The trim's polygons in garment units (two when mirrored)."""
    shape = trim["shape"]
    cx, cy = trim.get("center", (0, 0))
    a = math.radians(trim.get("angle", 0))
    if shape == "band":
        side = -1.0 if trim.get("side", 1) < 0 else 1.0
        inset, width = trim.get("inset", 0.0), trim["width"]
        near = offset_polyline(trim["points"], side * inset)
        far = offset_polyline(trim["points"], side * (inset + width))
        poly = near + list(reversed(far))
    else:
        if shape == "box":
            w, h = trim["size"]
            local = [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]
        elif shape == "disc":
            local = circle(0, 0, trim["radius"], 40)
        else:
            local = trim["points"]
        ca, sa = math.cos(a), math.sin(a)
        poly = [(cx + x * ca - y * sa, cy + x * sa + y * ca) for (x, y) in local]
    out = [poly]
    if trim.get("mirrored", False):
        out.insert(0, [(-x, y) for (x, y) in poly])
    return out


def full_outline(half):
    """The closed outline: the right half, then the mirror of its inner points from bottom to top."""
    return [tuple(p) for p in half] + [(-x, y) for (x, y) in reversed(half[1:-1])]


def stroke_polygons(outline, half_width):
    """Quads along every edge and discs at every corner: their union is the outline's stroke."""
    polys = []
    n = len(outline)
    for i in range(n):
        (x0, y0), (x1, y1) = outline[i], outline[(i + 1) % n]
        length = math.hypot(x1 - x0, y1 - y0) or 1.0
        nx, ny = -(y1 - y0) / length * half_width, (x1 - x0) / length * half_width
        polys.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
        polys.append(circle(x0, y0, half_width, 16))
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


def draw(table, garment):
    """The icon: shadow, ink outline, the body in its preview colour, then the trims in their tones."""
    color = garment["preview"]
    body = full_outline(garment["half"])
    tones = table["tones"]
    trim_polys = [(tones[trim["tone"]], poly) for trim in garment["trims"] for poly in trim_polygons(trim)]
    outline = table["outline"] * 1.4  # a touch bolder at icon size
    sx, sy = table["shadow"]["offset"]
    every = body + [p for _, poly in trim_polys for p in poly]
    lo_x = min(x for x, _ in every) - outline - max(-sx, 0)
    hi_x = max(x for x, _ in every) + outline + max(sx, 0)
    lo_y = min(y for _, y in every) - outline + min(sy, 0)
    hi_y = max(y for _, y in every) + outline
    scale = (SIZE - 2 * MARGIN) / max(hi_x - lo_x, hi_y - lo_y)
    ox = SIZE / 2 - (lo_x + hi_x) / 2 * scale
    oy = SIZE / 2 + (lo_y + hi_y) / 2 * scale

    image = [[(0.0, 0.0, 0.0, 0.0)] * SIZE for _ in range(SIZE)]
    shadow = [[(x + sx, y + sy) for (x, y) in body]]
    blend(image, to_pixels(shadow, scale, ox, oy), tuple(table["shadow"]["color"]))
    stroke = stroke_polygons(body, outline)
    blend(image, to_pixels([body] + stroke, scale, ox, oy), tuple(table["ink"]))
    blend(image, to_pixels([body], scale, ox, oy), tuple(color) + (1.0,))
    for tone, poly in trim_polys:
        blend(image, to_pixels([poly], scale, ox, oy), tuple(tone))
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
    table = load_table()
    for index, garment in enumerate(table["garments"]):
        path = os.path.join(args.out, f"{index}_{garment['name']}.png")
        with open(path, "wb") as f:
            f.write(png(draw(table, garment)))
        print(path)


if __name__ == "__main__":
    main()
