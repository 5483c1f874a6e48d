"""What the scripts that drive the pellimor executable share: running it, reading the files it leaves in its
data folder (save, events, screenshots) and writing a save to start from.

Standard library only, so the checks run under Debian's /usr/bin/python3 with nothing installed.
"""
import json
import os
import pathlib
import subprocess
import zlib

import print_save

# The record of a player who finished `levels` levels, settled the consent question and has their test
# groups (all empty): the next start goes straight to level `levels` + 1 without waiting for anything.
SETTLED_RECORD = {
    "_lastLevelIndex": 0,
    "_testGroups": [""] * 12,
    "_gdprAccepted": False,
    "_canSkipGdprCheck": True,
    "_notificationDays": 0,
    "_skinIds": [],
    "_skinStates": [],
}


# Every file a run may leave in its data folder (the README lists them); anything else, a temporary file of
# an atomic write for one, is left over by mistake.
DATA_FILES = {
    "savedata.bin",
    "prefs.json",
    "varnek_firebase_manager_cache.json",
    "analytics/events.jsonl",
    "analytics/events.1.jsonl",
    "attribution.jsonl",
    "review.jsonl",
    "notifications.json",
}


def stray_files(data):
    """The files of a data folder that no run should leave there, sorted."""
    found = {p.relative_to(data).as_posix() for p in pathlib.Path(data).rglob("*") if p.is_file()}
    return sorted(found - DATA_FILES)


def save_key():
    """The save file's key: $PELLIMOR_SAVE_KEY (set by the build for its tests) or the development default."""
    return os.environ.get("PELLIMOR_SAVE_KEY", print_save.DEFAULT_KEY).encode("utf-8")


class Run:
    """One finished run of the executable."""

    def __init__(self, args, returncode, stdout, stderr):
        self.args = args
        self.returncode = returncode
        self.stdout = stdout
        self.stderr = stderr
        self.lines = stdout.splitlines()

    def has(self, text):
        return any(text in line for line in self.lines)

    def starting(self, prefix):
        return [line for line in self.lines if line.startswith(prefix)]

    def describe(self):
        tail = "\n".join(self.lines[-25:])
        return (
            f"pellimor {' '.join(self.args)}\nstatus {self.returncode}\n"
            f"--- stdout (end) ---\n{tail}\n--- stderr ---\n{self.stderr}"
        )


def run(exe, args, cwd=None, timeout=180, env=None):
    full_env = dict(os.environ)
    full_env.setdefault("ALSOFT_DRIVERS", "null")
    if env:
        full_env.update(env)
    try:
        p = subprocess.run(
            [str(exe)] + [str(a) for a in args],
            cwd=cwd,
            env=full_env,
            capture_output=True,
            timeout=timeout,
        )
    except subprocess.TimeoutExpired as e:
        out = (e.stdout or b"").decode("utf-8", "replace")
        return Run([str(a) for a in args], "timeout", out, (e.stderr or b"").decode("utf-8", "replace"))
    return Run(
        [str(a) for a in args], p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")
    )


def write_save(data_dir, **members):
    """Writes savedata.bin into data_dir: the settled record with `members` replaced."""
    record = dict(SETTLED_RECORD)
    record.update(members)
    text = json.dumps(record, separators=(",", ":"), ensure_ascii=False)
    path = pathlib.Path(data_dir)
    path.mkdir(parents=True, exist_ok=True)
    (path / print_save.SAVE_NAME).write_bytes(print_save.encode(text, save_key()))


def read_save(data_dir):
    """The saved record as a dict; raises print_save.SaveError when the file is rejected."""
    record, _ = print_save.load_record(data_dir, save_key())
    return record


def read_jsonl(path):
    """(records, bad lines) of a JSON-lines file; a missing file has neither."""
    path = pathlib.Path(path)
    if not path.exists():
        return [], []
    good, bad = [], []
    for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
        try:
            good.append(json.loads(line))
        except json.JSONDecodeError:
            bad.append(line)
    return good, bad


def events(data_dir, name=None):
    """The analytics lines of a data folder; with `name`, only the events of that name."""
    lines, _ = read_jsonl(pathlib.Path(data_dir) / "analytics" / "events.jsonl")
    if name is None:
        return lines
    return [e for e in lines if e.get("event") == name]


class Png:
    """A decoded 8-bit RGB or RGBA PNG: width, height and rows of RGBA bytes."""

    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[4 * x : 4 * x + 4])

    def mean_rgb(self, box=None):
        """Mean of R, G and B over the box (x0, y0, x1, y1), every 4th pixel each way."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        total, count = 0, 0
        for y in range(y0, y1, 4):
            row = self.rows[y]
            for x in range(x0, x1, 4):
                total += row[4 * x] + row[4 * x + 1] + row[4 * x + 2]
                count += 3
        return total / max(count, 1)


def read_png(path):
    """Decodes a PNG of 8-bit RGB or RGBA, not interlaced (what the engine writes); raises ValueError otherwise."""
    data = pathlib.Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length = int.from_bytes(data[pos : pos + 4], "big")
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no IHDR")
    width, height = int.from_bytes(header[0:4], "big"), int.from_bytes(header[4:8], "big")
    depth, colour, interlace = header[8], header[9], header[12]
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace} not supported")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[at]
        line = bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        prev = line
        if channels == 3:
            rgba = bytearray(width * 4)
            for x in range(width):
                rgba[4 * x : 4 * x + 3] = line[3 * x : 3 * x + 3]
                rgba[4 * x + 3] = 255
            rows.append(bytes(rgba))
        else:
            rows.append(bytes(line))
    return Png(width, height, rows)


def png_size(path):
    """(width, height) from a PNG's header, without decoding it."""
    data = pathlib.Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError(f"{path}: not a PNG")
    return int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")


def write_png(path, width, height, rows):
    """Writes 8-bit RGBA rows (bytes of width * 4 each) as a PNG; each row filtered by its upper neighbour."""

    def chunk(kind, body):
        return len(body).to_bytes(4, "big") + kind + body + zlib.crc32(kind + body).to_bytes(4, "big")

    raw = bytearray()
    prev = bytes(width * 4)
    for row in rows:
        raw.append(2)
        raw.extend((a - b) & 0xFF for a, b in zip(row, prev))
        prev = row
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 6, 0, 0, 0])
    body = chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    pathlib.Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + body)


def sheet(pictures, gap=24, background=(246, 238, 242, 255)):
    """The pictures (Png) side by side with a margin: (width, height, rows). A list of lists makes a grid,
    one inner list a row."""
    grid = pictures if pictures and isinstance(pictures[0], list) else [pictures]
    fill = bytes(background)
    width = max(sum(p.width for p in row) + gap * (len(row) + 1) for row in grid)
    rows = [fill * width for _ in range(gap)]
    for line in grid:
        line_height = max(p.height for p in line)
        for y in range(line_height):
            row = bytearray(fill * width)
            x = gap
            for p in line:
                if y < p.height:
                    row[4 * x : 4 * (x + p.width)] = p.rows[y]
                x += p.width + gap
            rows.append(bytes(row))
        rows.extend(fill * width for _ in range(gap))
    return width, len(rows), rows
