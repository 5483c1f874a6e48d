#!/usr/bin/python3
"""Draws the mask shapes: assets/Masks/<shape>.png, and the contact sheet docs/mask-shapes.png.

A mask is 512 x 512, 8-bit grey + alpha, grey always white: alpha is the share of the pixel where paint
reaches the item (opaque), 0 where the tape covers it. The paint shader counts a texel as paint when its
alpha is at least one half, so a pixel of alpha >= 128 is paint. Edges are anti-aliased by supersampling
(4 x 4 samples per edge pixel). The top row of the file (row 0) is the far end of the stroke; shapes with a
direction (chevrons) point there.

Each shape is a signed distance in image units (x right, y down, 0..1; negative inside the paint) that never
overstates the true distance, so whole squares far from an edge are filled at once and only pixels near an
edge are supersampled. Complementary shapes ("_b") negate the same function: their paint never overlaps.

Standard library only; the output is byte-for-byte the same on every run.

Usage: tools/make_masks.py [--out DIR] [--sheet FILE | --no-sheet] [--only SHAPE ...]
       (defaults: assets/Masks and docs/mask-shapes.png of this script's repository)
"""

# Index of this file:
# [SECTION] Signed distances (image units; negative inside)
# [SECTION] The library
# [SECTION] Rasterising
# [SECTION] The contact sheet
# [SECTION] Command line

import argparse
import math
import os
import struct
import zlib

SIZE = 512          # mask width and height in pixels
SUB = 4             # supersamples per pixel side on edges
SQRT2 = math.sqrt(2.0)


# [SECTION] Signed distances (image units; negative inside)

def box(u, v, cx, cy, hx, hy):
    dx, dy = abs(u - cx) - hx, abs(v - cy) - hy
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    return outside + min(max(dx, dy), 0.0)


def rounded_box(u, v, cx, cy, hx, hy, r):
    return box(u, v, cx, cy, hx - r, hy - r) - r


def circle(u, v, cx, cy, r):
    return math.hypot(u - cx, v - cy) - r


def polygon(u, v, pts):
    """Exact distance to a simple polygon (even-odd inside test)."""
    d = float("inf")
    inside = False
    n = len(pts)
    x0, y0 = pts[-1]
    for i in range(n):
        x1, y1 = pts[i]
        ex, ey = x1 - x0, y1 - y0
        wx, wy = u - x0, v - y0
        t = (wx * ex + wy * ey) / (ex * ex + ey * ey)
        t = 0.0 if t < 0.0 else (1.0 if t > 1.0 else t)
        qx, qy = wx - ex * t, wy - ey * t
        dd = qx * qx + qy * qy
        if dd < d:
            d = dd
        if (y1 > v) != (y0 > v) and u < x0 + (v - y0) * ex / ey:
            inside = not inside
        x0, y0 = x1, y1
    d = math.sqrt(d)
    return -d if inside else d


def periodic(t, period, half_width):
    """Bands of half_width around every multiple of period."""
    return abs(t - period * round(t / period)) - half_width


def star_points(cx, cy, outer, inner, points=5, turn=0.0):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points + turn
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return pts


def heart(u, v, cx, cy, h):
    """A heart of half-diagonal h (2.4 h wide, 2.2 h tall) pointing down, centred on (cx, cy)."""
    oy = cy - 0.1 * h
    diamond = polygon(u, v, [(cx, oy - h), (cx + h, oy), (cx, oy + h), (cx - h, oy)])
    r = h / SQRT2
    return min(diamond, circle(u, v, cx - h / 2, oy - h / 2, r), circle(u, v, cx + h / 2, oy - h / 2, r))


def grid_dots(u, v, n, m, r, ox=0.0, oy=0.0):
    """Discs of radius r at the centres of an n x m grid of cells (cell centres shifted by ox, oy)."""
    cw, ch = 1.0 / n, 1.0 / m
    x = u - ox - cw / 2
    y = v - oy - ch / 2
    x -= cw * round(x / cw)
    y -= ch * round(y / ch)
    return math.hypot(x, y) - r


def checker(x, y, cell):
    """Checkerboard in (x, y) of square cells; the cell at the origin's lower right is paint."""
    i, j = math.floor(x / cell), math.floor(y / cell)
    fx, fy = x - i * cell, y - j * cell
    edge = min(fx, cell - fx, fy, cell - fy)
    return -edge if (i + j) % 2 == 0 else edge


def wave_line(u, n, amp, phase, centre):
    return centre + amp * math.sin(2 * math.pi * n * u + phase), math.sqrt(1 + (2 * math.pi * n * amp) ** 2)


def tri_wave(t):
    """Triangle wave of period 1 between -1 and 1 (slope 4)."""
    f = t - math.floor(t)
    return 4 * f - 1 if f < 0.5 else 3 - 4 * f


def zig_line(u, n, amp, centre):
    return centre + amp * tri_wave(n * u), math.sqrt(1 + (4 * n * amp) ** 2)


def rotate(u, v, degrees):
    a = math.radians(degrees)
    x, y = u - 0.5, v - 0.5
    return 0.5 + x * math.cos(a) - y * math.sin(a), 0.5 + x * math.sin(a) + y * math.cos(a)


# [SECTION] The library

def stripes_h(count, phase):
    w = 1.0 / (2 * count)
    return lambda u, v: periodic(v - (phase + 0.5) * w, 2 * w, w / 2)


def stripes_v(count, phase):
    w = 1.0 / (2 * count)
    return lambda u, v: periodic(u - (phase + 0.5) * w, 2 * w, w / 2)


def stripes_third(phase):
    # Nine upright bands; every third one is paint.
    w = 1.0 / 9
    return lambda u, v: periodic(u - (phase + 0.5) * w, 3 * w, w / 2)


def stripes_diag(count, phase):
    p = SQRT2 / count
    return lambda u, v: periodic((u + v) / SQRT2 - (phase + 0.5) * p / 2, p, p / 4)


def band_h(i):
    return lambda u, v: box(u, v, 0.5, (i + 0.5) / 3, 1.0, 1.0 / 6)


def band_v(i):
    return lambda u, v: box(u, v, (i + 0.5) / 3, 0.5, 1.0 / 6, 1.0)


def chevrons(count, slope=0.9, half=0.055):
    # V bands pointing to the top row; t is the height above the V through the top centre.
    period = 0.36 if count > 1 else 1.0
    first = 0.275 - period * (count - 1) / 2
    half = half if count > 1 else half * 1.4
    lip = math.sqrt(1 + slope * slope)

    def f(u, v):
        t = v - slope * abs(u - 0.5) - first
        k = min(max(round(t / period), 0), count - 1)
        return (abs(t - k * period) - half) / lip
    return f


def zigzag_band(count, teeth, half):
    def f(u, v):
        best = float("inf")
        for k in range(count):
            centre = (k + 0.5) / count
            y, lip = zig_line(u, teeth, 0.06, centre)
            best = min(best, (abs(v - y) - half) / lip)
        return best
    return f


def zigzag_split(sign):
    def f(u, v):
        y, lip = zig_line(u, 3, 0.08, 0.5)
        return sign * (v - y) / lip
    return f


def wave_band(count, n, amp, half):
    def f(u, v):
        best = float("inf")
        for k in range(count):
            y, lip = wave_line(u, n, amp, k * 1.3, (k + 0.5) / count)
            best = min(best, (abs(v - y) - half) / lip)
        return best
    return f


def wave_split(sign):
    def f(u, v):
        y, lip = wave_line(u, 1.5, 0.07, 0.0, 0.5)
        return sign * (v - y) / lip
    return f


def wave_third(i):
    # Three bands between two wavy lines.
    def f(u, v):
        y1, l1 = wave_line(u, 1.5, 0.05, 0.0, 1.0 / 3)
        y2, l2 = wave_line(u, 1.5, 0.05, 0.0, 2.0 / 3)
        top, bottom = (v - y1) / l1, (v - y2) / l2
        if i == 0:
            return top
        if i == 1:
            return max(-top, bottom)
        return -bottom
    return f


def dots_grid(n, r):
    return lambda u, v: grid_dots(u, v, n, n, r)


def dots_staggered(u, v):
    # Rows of three and two discs, alternating.
    best = float("inf")
    for row, cy in enumerate((0.17, 0.5, 0.83)):
        for cx in ((0.17, 0.5, 0.83) if row != 1 else (0.335, 0.665)):
            best = min(best, circle(u, v, cx, cy, 0.1))
    return best


def dots_quad(u, v):
    return grid_dots(u, v, 2, 2, 0.17)


def star(cx, cy, outer, inner=0.42, points=5):
    pts = star_points(cx, cy, outer, outer * inner, points)
    return lambda u, v: polygon(u, v, pts)


def stars_five(u, v):
    best = float("inf")
    for cx, cy, r in ((0.5, 0.52, 0.16), (0.2, 0.22, 0.11), (0.8, 0.22, 0.11), (0.2, 0.8, 0.11),
                      (0.8, 0.8, 0.11)):
        best = min(best, polygon(u, v, star_points(cx, cy, r, r * 0.42)))
    return best


def stars_row(u, v):
    best = float("inf")
    for cx in (0.18, 0.5, 0.82):
        best = min(best, polygon(u, v, star_points(cx, 0.52, 0.15, 0.15 * 0.42)))
    return best


def hearts_row(u, v):
    return min(heart(u, v, cx, 0.5, 0.115) for cx in (0.18, 0.5, 0.82))


def hearts_four(u, v):
    return min(heart(u, v, cx, cy, 0.1) for cx in (0.27, 0.73) for cy in (0.28, 0.74))


def ring(r, half):
    return lambda u, v: abs(math.hypot(u - 0.5, v - 0.5) - r) - half


def rings_target(u, v):
    d = math.hypot(u - 0.5, v - 0.5)
    return min(abs(d - 0.40) - 0.05, abs(d - 0.22) - 0.05, d - 0.07)


def frame(margin, width, radius=0.0):
    outer = 0.5 - margin
    inner = outer - width
    if radius:
        return lambda u, v: max(rounded_box(u, v, 0.5, 0.5, outer, outer, radius),
                                -rounded_box(u, v, 0.5, 0.5, inner, inner, max(radius - width, 0.01)))
    return lambda u, v: max(box(u, v, 0.5, 0.5, outer, outer), -box(u, v, 0.5, 0.5, inner, inner))


def frame_double(u, v):
    return min(frame(0.03, 0.06)(u, v), frame(0.17, 0.05)(u, v))


def checks(n, sign):
    return lambda u, v: sign * checker(u, v, 1.0 / n)


def argyle(sign):
    def f(u, v):
        x, y = rotate(u, v, 45)
        return sign * checker(x - 0.5, y - 0.5 + 0.125 * SQRT2, 0.25 * SQRT2 / 2)
    return f


def cross_plus(u, v):
    return min(box(u, v, 0.5, 0.5, 0.12, 0.5), box(u, v, 0.5, 0.5, 0.5, 0.12))


def cross_x(u, v):
    x, y = rotate(u, v, 45)
    return min(box(x, y, 0.5, 0.5, 0.09, 0.8), box(x, y, 0.5, 0.5, 0.8, 0.09))


def diamond(u, v):
    return polygon(u, v, [(0.5, 0.1), (0.86, 0.5), (0.5, 0.9), (0.14, 0.5)])


def diamonds_row(u, v):
    best = float("inf")
    for cx in (1 / 6, 0.5, 5 / 6):
        best = min(best, polygon(u, v, [(cx, 0.3), (cx + 0.14, 0.5), (cx, 0.7), (cx - 0.14, 0.5)]))
    return best


def corners_square(u, v):
    return min(box(u, v, cx, cy, 0.15, 0.15) for cx in (0.15, 0.85) for cy in (0.15, 0.85))


def corners_triangle(u, v):
    tl = (u + v - 0.42) / SQRT2
    tr = ((1 - u) + v - 0.42) / SQRT2
    bl = (u + (1 - v) - 0.42) / SQRT2
    br = ((1 - u) + (1 - v) - 0.42) / SQRT2
    return min(tl, tr, bl, br)


def half_diag(sign):
    return lambda u, v: sign * (u + v - 1.0) / SQRT2


def half_antidiag(sign):
    return lambda u, v: sign * ((1 - u) + v - 1.0) / SQRT2


# name → signed distance. Families: stripes, bands, halves, chevrons, zigzags, waves, dots, stars, hearts,
# rings, frames, checks, crosses, diamonds, corners.
SHAPES = [
    ("stripe_h_2", stripes_h(2, 0)), ("stripe_h_2_b", stripes_h(2, 1)),
    ("stripe_h_3", stripes_h(3, 0)), ("stripe_h_3_b", stripes_h(3, 1)),
    ("stripe_v_3", stripes_v(3, 0)), ("stripe_v_3_b", stripes_v(3, 1)),
    ("stripe_v_t1", stripes_third(0)), ("stripe_v_t2", stripes_third(1)), ("stripe_v_t3", stripes_third(2)),
    ("stripe_d_4", stripes_diag(4, 0)), ("stripe_d_4_b", stripes_diag(4, 1)),
    ("band_h_1", band_h(0)), ("band_h_2", band_h(1)), ("band_h_3", band_h(2)),
    ("band_v_1", band_v(0)), ("band_v_2", band_v(1)), ("band_v_3", band_v(2)),
    ("half_left", lambda u, v: u - 0.5), ("half_right", lambda u, v: 0.5 - u),
    ("half_top", lambda u, v: v - 0.5), ("half_bottom", lambda u, v: 0.5 - v),
    ("half_diag", half_diag(1)), ("half_diag_b", half_diag(-1)),
    ("half_antidiag", half_antidiag(1)), ("half_antidiag_b", half_antidiag(-1)),
    ("chevron_1", chevrons(1)), ("chevron_2", chevrons(2)), ("chevron_3", chevrons(3)),
    ("zigzag_1", zigzag_band(1, 3, 0.09)), ("zigzag_2", zigzag_band(2, 4, 0.06)),
    ("zigzag_top", zigzag_split(1)), ("zigzag_bottom", zigzag_split(-1)),
    ("wave_1", wave_band(1, 1.5, 0.08, 0.1)), ("wave_2", wave_band(2, 2, 0.06, 0.07)),
    ("wave_3", wave_band(3, 2.5, 0.04, 0.05)),
    ("wave_top", wave_split(1)), ("wave_bottom", wave_split(-1)),
    ("wave_t1", wave_third(0)), ("wave_t2", wave_third(1)), ("wave_t3", wave_third(2)),
    ("dot_big", lambda u, v: circle(u, v, 0.5, 0.5, 0.3)), ("dot_small", lambda u, v: circle(u, v, 0.5, 0.5, 0.13)),
    ("dots_2x2", dots_quad), ("dots_3x3", dots_grid(3, 0.11)), ("dots_4x4", dots_grid(4, 0.08)),
    ("dots_staggered", dots_staggered),
    ("star_big", star(0.5, 0.53, 0.42)), ("star_small", star(0.5, 0.52, 0.24)), ("stars_5", stars_five),
    ("stars_row", stars_row), ("sparkle", star(0.5, 0.5, 0.44, 0.22, 4)),
    ("heart_big", lambda u, v: heart(u, v, 0.5, 0.52, 0.33)),
    ("heart_small", lambda u, v: heart(u, v, 0.5, 0.52, 0.15)),
    ("hearts_row", hearts_row), ("hearts_4", hearts_four),
    ("ring_big", ring(0.38, 0.08)), ("ring_mid", ring(0.24, 0.06)), ("ring_thin", ring(0.36, 0.035)),
    ("rings_target", rings_target),
    ("frame_thin", frame(0.04, 0.06)), ("frame_thick", frame(0.0, 0.16)), ("frame_double", frame_double),
    ("frame_round", frame(0.06, 0.08, 0.16)),
    ("check_2", checks(2, 1)), ("check_2_b", checks(2, -1)), ("check_4", checks(4, 1)),
    ("check_4_b", checks(4, -1)), ("argyle", argyle(1)), ("argyle_b", argyle(-1)),
    ("cross_plus", cross_plus), ("cross_x", cross_x),
    ("diamond", diamond), ("diamonds_row", diamonds_row),
    ("corners_square", corners_square), ("corners_triangle", corners_triangle),
]


# [SECTION] Rasterising

def rasterise(sdf):
    """Alpha bytes, row 0 first: paint coverage by 4 x 4 supersampling near edges."""
    alpha = bytearray(SIZE * SIZE)
    inv = 1.0 / SIZE
    samples = [(i + 0.5) / SUB for i in range(SUB)]
    full = SUB * SUB

    def fill(x0, y0, size, value):
        row = bytes([value]) * size
        for y in range(y0, y0 + size):
            alpha[y * SIZE + x0:y * SIZE + x0 + size] = row

    def visit(x0, y0, size):
        c = size / 2
        d = sdf((x0 + c) * inv, (y0 + c) * inv) * SIZE
        if abs(d) > c * SQRT2 + 1e-6:
            fill(x0, y0, size, 255 if d < 0 else 0)
            return
        if size == 1:
            hits = 0
            for sy in samples:
                for sx in samples:
                    if sdf((x0 + sx) * inv, (y0 + sy) * inv) < 0:
                        hits += 1
            # Floor, so that complementary shapes never both reach 128 on a shared edge.
            alpha[y0 * SIZE + x0] = 255 * hits // full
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
    return alpha


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def encode_png(width, height, color_type, channels, rows):
    """rows: one bytes object per row (top first). A row equal to the one above uses filter Up (all zero);
    the others are stored unfiltered."""
    raw = bytearray()
    previous = None
    for row in rows:
        if row == previous:
            raw += b"\x02" + bytes(len(row))
        else:
            raw += b"\x00" + row
        previous = row
    header = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))


def mask_png(alpha):
    rows = []
    for y in range(SIZE):
        line = bytearray(SIZE * 2)
        line[0::2] = b"\xff" * SIZE
        line[1::2] = alpha[y * SIZE:(y + 1) * SIZE]
        rows.append(bytes(line))
    return encode_png(SIZE, SIZE, 4, 2, rows)


# [SECTION] The contact sheet

# 3 x 5 glyphs for the labels: a-z, 0-9, '_'.
FONT = {
    "a": "010101111101101", "b": "110101110101110", "c": "011100100100011", "d": "110101101101110",
    "e": "111100110100111", "f": "111100110100100", "g": "011100101101011", "h": "101101111101101",
    "i": "111010010010111", "j": "001001001101010", "k": "101101110101101", "l": "100100100100111",
    "m": "101111111101101", "n": "110101101101101", "o": "010101101101010", "p": "110101110100100",
    "q": "010101101110011", "r": "110101110101101", "s": "011100010001110", "t": "111010010010010",
    "u": "101101101101111", "v": "101101101101010", "w": "101101111111101", "x": "101101010101101",
    "y": "101101010010010", "z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "_": "000000000000111",
}


def draw_label(put, x, y, text, scale):
    """Calls put(x, y) for each pixel of `text` in FONT's glyphs, `scale` pixels a dot, its top left at (x, y)."""
    for ch in text:
        glyph = FONT[ch]
        for gy in range(5):
            for gx in range(3):
                if glyph[gy * 3 + gx] == "1":
                    for py in range(scale):
                        for px in range(scale):
                            put(x + gx * scale + px, y + gy * scale + py)
        x += 4 * scale


TAPE = (222, 204, 168)
PAINT = (236, 120, 140)
PAPER = (250, 248, 244)
INK = (70, 70, 80)
THUMB = 128
COLUMNS = 8
LABEL = 16
GAP = 8


def contact_sheet(masks):
    rows_count = (len(masks) + COLUMNS - 1) // COLUMNS
    cell_w, cell_h = THUMB + GAP, THUMB + LABEL + GAP
    width, height = COLUMNS * cell_w + GAP, rows_count * cell_h + GAP
    img = bytearray(bytes(PAPER) * (width * height))

    def put(x, y, rgb):
        i = (y * width + x) * 3
        img[i:i + 3] = bytes(rgb)

    step = SIZE // THUMB
    for index, (name, alpha) in enumerate(masks):
        ox = GAP + (index % COLUMNS) * cell_w
        oy = GAP + (index // COLUMNS) * cell_h
        for ty in range(THUMB):
            for tx in range(THUMB):
                total = 0
                for sy in range(step):
                    base = (ty * step + sy) * SIZE + tx * step
                    total += sum(alpha[base:base + step])
                a = total / (step * step * 255)
                put(ox + tx, oy + ty, tuple(round(t + (p - t) * a) for t, p in zip(TAPE, PAINT)))
        draw_label(lambda x, y: put(x, y, INK), ox, oy + THUMB + 3, name, 2)
    rows = [bytes(img[y * width * 3:(y + 1) * width * 3]) for y in range(height)]
    return encode_png(width, height, 2, 3, rows)


# [SECTION] Command line

def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(repo, "assets", "Masks"))
    parser.add_argument("--sheet", default=os.path.join(repo, "docs", "mask-shapes.png"))
    parser.add_argument("--no-sheet", action="store_true", help="write the masks only")
    parser.add_argument("--only", nargs="+", metavar="SHAPE", help="write these shapes only (no sheet)")
    args = parser.parse_args()
    shapes = SHAPES
    if args.only:
        known = dict(SHAPES)
        unknown = [n for n in args.only if n not in known]
        if unknown:
            parser.error("unknown shape: " + ", ".join(unknown))
        shapes = [(n, known[n]) for n in args.only]
        args.no_sheet = True
    os.makedirs(args.out, exist_ok=True)
    masks = []
    for name, sdf in shapes:
        alpha = rasterise(sdf)
        masks.append((name, alpha))
        with open(os.path.join(args.out, name + ".png"), "wb") as f:
            f.write(mask_png(alpha))
    if not args.no_sheet:
        os.makedirs(os.path.dirname(os.path.abspath(args.sheet)), exist_ok=True)
        with open(args.sheet, "wb") as f:
            f.write(contact_sheet(masks))


if __name__ == "__main__":
    main()
