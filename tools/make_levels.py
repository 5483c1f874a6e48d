#!/usr/bin/python3
"""Writes the level records assets/Levels/1.json ... 66.json along the ramp of assets/Levels/README.md.

Every level takes its layer count, order flag and mask limit from the ramp's range, and its masks from the
shape library (assets/Masks, read here as images) so that:
  - without order, no two layers overlap (no pixel is paint in two of them);
  - with order, layer k+1 overlaps layer k (at least MIN_OVERLAP of the area) for every k, and on at least
    MIN_SHOWN_OVER of the area that overlap stays uncovered by the layers above k+1 (the example shows the order);
  - every layer stays on top of the finished example over at least MIN_VISIBLE of the area;
and the difficulty score (README) rises strictly from one level to the next. The item colour is a pastel;
roller colours differ by at least MIN_DELTA_E (CIELAB, CIE76) from each other and from the item.

Standard library only; deterministic (its own random generator): the output is byte-for-byte the same on
every run. A pixel is paint where its alpha is at least 128, as the paint shader reads it. The search runs on
every fourth pixel of every fourth row; each level's final choice is checked on every pixel.

Usage: tools/make_levels.py [--masks DIR] [--out DIR] [--list]
"""
import argparse
import bisect
import math
import os
import struct
import zlib

LEVEL_COUNT = 66
SIZE = 512
AREA = SIZE * SIZE
MIN_VISIBLE = 0.03
MIN_OVERLAP = 0.02
MIN_SHOWN_OVER = 0.01
MIN_DELTA_E = 20.0
# The generator keeps a wider margin between rollers than the rule asks, so no two paints look alike.
PICK_DELTA_E = 30.0

# The ramp: (first level, last level, layers, order, limit). Level 1 is the tutorial (fixed below).
RAMP = [
    (1, 7, 2, False, 3),
    (8, 15, 2, True, 3),
    (16, 22, 3, False, 3),
    (23, 32, 3, True, 3),
    (33, 44, 3, True, 2),
    (45, 52, 3, True, 1),
    (53, 59, 4, True, 2),
    (60, 66, 4, True, 1),
]
TUTORIAL = ["half_left", "half_right"]

# Pastel item colours and the roller paints.
ITEM_COLORS = ["#FDE2E4", "#DCEBFA", "#FFF1C9", "#E4D8F5", "#D7F2D1", "#FFE5D0", "#D6F0F0", "#F6E3EE",
               "#EAF4D3", "#F3EBDD"]
ROLLER_COLORS = ["#E8505B", "#F39C3D", "#F2C94C", "#2EAF7D", "#2D9CDB", "#3D5A98", "#9B51E0", "#EB6FA3",
                 "#56CCF2", "#8BC34A", "#8D6E63", "#5C6BC0", "#00897B", "#C2185B", "#FF7043", "#7E57C2"]


# --- images --------------------------------------------------------------------------------------------

def read_png_alpha(path):
    """The alpha bytes (row 0 first) of an 8-bit grey, grey + alpha, RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, bytearray(), None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, color_type, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(color_type)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: unsupported PNG layout")
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous)) if any(line) else bytearray(previous)
        elif kind in (1, 3, 4):
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up = previous[i]
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 255
                else:
                    ul = previous[i - channels] if i >= channels else 0
                    p = left + up - ul
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - ul)
                    line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else ul)) & 255
        elif kind != 0:
            raise ValueError(f"{path}: bad filter {kind}")
        rows.append(bytes(line))
        previous = line
    if (width, height) != (SIZE, SIZE):
        raise ValueError(f"{path}: {width} x {height}, not {SIZE} x {SIZE}")
    if channels in (1, 3):
        return b"\xff" * (width * height)
    return b"".join(row[channels - 1::channels] for row in rows)


PAINT_BITS = bytes((ord("1") if a >= 128 else ord("0")) for a in range(256))
NOT_LAST_COLUMN = int(("0" + "1" * (SIZE - 1)) * SIZE, 2)
NOT_LAST_ROW = (1 << (SIZE * (SIZE - 1))) - 1
COARSE = 4
COARSE_AREA = AREA // (COARSE * COARSE)


class Mask:
    def __init__(self, name, alpha):
        self.name = name
        # Bit y * SIZE + x is the pixel at column x of row y.
        self.bits = int(alpha.translate(PAINT_BITS)[::-1], 2)
        self.paint = self.bits.bit_count()
        # Neighbouring pixel pairs (across and down) of which one is paint and the other tape.
        horizontal = (self.bits ^ (self.bits >> 1)) & NOT_LAST_COLUMN
        vertical = (self.bits ^ (self.bits >> SIZE)) & NOT_LAST_ROW
        self.edges = horizontal.bit_count() + vertical.bit_count()
        # Every COARSE-th pixel of every COARSE-th row: the quick version the search runs on.
        coarse = b"".join(alpha[y * SIZE + COARSE // 2:(y + 1) * SIZE:COARSE]
                          for y in range(COARSE // 2, SIZE, COARSE))
        self.coarse = int(coarse.translate(PAINT_BITS)[::-1], 2)


# --- the score -----------------------------------------------------------------------------------------

def score(layers, order, limit, masks):
    """1000 per layer, 500 for order, 500 per use below three, plus the mean edge length per layer / 32."""
    limit = min(max(limit, 1), 3)
    detail = min(499, sum(m.edges for m in masks) // (32 * layers))
    return 1000 * layers + (500 if order else 0) + 500 * (3 - limit) + detail


def visible_ok(masks, coarse=False):
    above, area = 0, COARSE_AREA if coarse else AREA
    for m in reversed(masks):
        bits = m.coarse if coarse else m.bits
        if (bits & ~above).bit_count() < MIN_VISIBLE * area:
            return False
        above |= bits
    return True


def valid(masks, order, coarse=False):
    """The rules of the module docstring; coarse checks them on the quick version (the search's filter)."""
    if not visible_ok(masks, coarse):
        return False
    bits = [m.coarse if coarse else m.bits for m in masks]
    if order:
        area = COARSE_AREA if coarse else AREA
        if not all((a & b).bit_count() >= MIN_OVERLAP * area for a, b in zip(bits, bits[1:])):
            return False
        # The search keeps its quick filter as it was; the final choice must also show each order.
        if coarse:
            return True
        for k in range(len(bits) - 1):
            above = 0
            for b in bits[k + 2:]:
                above |= b
            if (bits[k] & bits[k + 1] & ~above).bit_count() < MIN_SHOWN_OVER * area:
                return False
        return True
    return all((bits[i] & bits[j]) == 0 for i in range(len(bits)) for j in range(i + 1, len(bits)))


# --- colours -------------------------------------------------------------------------------------------

def lab(hex_color):
    rgb = [int(hex_color[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    lin = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in rgb]
    x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047
    y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883
    f = [t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116 for t in (x, y, z)]
    return 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])


def delta_e(a, b):
    return math.dist(lab(a), lab(b))


# --- deterministic choice ------------------------------------------------------------------------------

class Lcg:
    def __init__(self, seed):
        self.state = seed & (2 ** 64 - 1)

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & (2 ** 64 - 1)
        return (self.state >> 33) % n


def candidates(library, layers, order, rng, wanted=2500, tries=200000):
    """Distinct mask lists for one range that pass the quick check, sorted by score detail then names."""
    names = sorted(library)
    found = {}
    if not order:
        disjoint = {a: [b for b in names if b > a and library[a].coarse & library[b].coarse == 0] for a in names}

        def extend(chosen):
            if len(chosen) == layers:
                masks = [library[n] for n in chosen]
                if visible_ok(masks, True):
                    found[tuple(chosen)] = masks
                return
            for b in disjoint[chosen[-1]]:
                if all(library[b].coarse & library[c].coarse == 0 for c in chosen):
                    extend(chosen + [b])
        for a in names:
            extend([a])
    else:
        overlapping = {a: [b for b in names if b != a and (library[a].coarse & library[b].coarse).bit_count()
                           >= MIN_OVERLAP * COARSE_AREA] for a in names}
        for _ in range(tries):
            chosen = [names[rng.below(len(names))]]
            while len(chosen) < layers:
                options = [b for b in overlapping[chosen[-1]] if b not in chosen]
                if not options:
                    break
                chosen.append(options[rng.below(len(options))])
            if len(chosen) == layers and tuple(chosen) not in found:
                masks = [library[n] for n in chosen]
                if valid(masks, True, True):
                    found[tuple(chosen)] = masks
                    if len(found) >= wanted:
                        break
    return sorted(found.items(), key=lambda kv: (score(layers, order, 3, kv[1]), kv[0]))


def pick_colors(level, layers, rng):
    item = ITEM_COLORS[(level - 1) % len(ITEM_COLORS)]
    for _ in range(10000):
        chosen = []
        pool = [c for c in ROLLER_COLORS if delta_e(c, item) >= PICK_DELTA_E]
        while len(chosen) < layers and pool:
            c = pool[rng.below(len(pool))]
            chosen.append(c)
            pool = [p for p in pool if p != c and delta_e(p, c) >= PICK_DELTA_E]
        if len(chosen) == layers:
            return item, chosen
    raise RuntimeError(f"level {level}: no roller colours")


def build(library):
    rng = Lcg(20261225)
    levels = []
    previous_score, previous_names, used, usage = -1, set(), set(), {}
    for first, last, layers, order, limit in RAMP:
        pool = candidates(library, layers, order, rng)
        if first == 1:
            masks = [library[n] for n in TUTORIAL]
            assert valid(masks, order)
            levels.append((1, layers, order, limit, TUTORIAL, score(layers, order, limit, masks)))
            previous_score, previous_names = levels[-1][5], set(TUTORIAL)
            used.add(tuple(TUTORIAL))
            first = 2
        count = last - first + 1
        details = [score(layers, order, limit, m) for _, m in pool]
        # Aim along the middle of what the library offers, rising through the range.
        lo, hi = details[len(details) // 10], details[(len(details) * 9) // 10]
        for j in range(count):
            target = lo + (hi - lo) * j / max(count - 1, 1)
            ranked = []
            remaining = count - j - 1
            for index, ((names, masks), s) in enumerate(zip(pool, details)):
                if s <= previous_score or names in used:
                    continue
                # Leave room for the levels still to come in this range.
                if len(details) - bisect.bisect_right(details, s) < remaining:
                    continue
                # Prefer fresh shapes: away from the previous level's, and the library's least used.
                cost = (abs(s - target) + 40 * len(previous_names & set(names))
                        + 4 * sum(usage.get(n, 0) for n in names))
                ranked.append((cost, index))
            ranked.sort()
            best = next(((pool[i][0], details[i]) for _, i in ranked if valid(pool[i][1], order)), None)
            if best is None:
                raise RuntimeError(f"level {first + j}: no masks fit the ramp")
            names, s = best
            levels.append((first + j, layers, order, limit, list(names), s))
            previous_score, previous_names = s, set(names)
            used.add(names)
            for n in names:
                usage[n] = usage.get(n, 0) + 1
    records = []
    for level, layers, order, limit, names, s in levels:
        item, rollers = pick_colors(level, layers, rng)
        records.append((level, item, names, rollers, order, limit, s))
    return records


def record_json(level, item, names, rollers, order, limit):
    masks = ", ".join(f'"Masks/{n}"' for n in names)
    colors = ", ".join(f'"{c}FF"' for c in rollers)
    return (f'{{\n  "Name": "{level}",\n  "TshirtColor": "{item}FF",\n  "maskTextures": [{masks}],\n'
            f'  "rollerColors": [{colors}],\n  "IsConsiderOrder": {"true" if order else "false"},\n'
            f'  "LimitMaskCount": {limit}\n}}\n')


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--masks", default=os.path.join(repo, "assets", "Masks"))
    parser.add_argument("--out", default=os.path.join(repo, "assets", "Levels"))
    parser.add_argument("--list", action="store_true", help="print each level's layers and score")
    args = parser.parse_args()
    library = {}
    for file in sorted(os.listdir(args.masks)):
        if file.endswith(".png"):
            name = file[:-4]
            library[name] = Mask(name, read_png_alpha(os.path.join(args.masks, file)))
    os.makedirs(args.out, exist_ok=True)
    for level, item, names, rollers, order, limit, s in build(library):
        with open(os.path.join(args.out, f"{level}.json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(record_json(level, item, names, rollers, order, limit))
        if args.list:
            print(f"{level:>3} score {s:>5} {'order' if order else '     '} limit {limit}  {' '.join(names)}")


if __name__ == "__main__":
    main()
