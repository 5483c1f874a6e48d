#!/usr/bin/python3
"""Cuts the text faces down to the characters the game can show, for the web page's bundle.

Usage:
  font_subset.py chars ROOT                 prints the characters (one line, sorted) and where each came from
  font_subset.py subset ROOT INPUT OUTPUT   writes INPUT's subset to OUTPUT (temporary file, then renamed);
                                            status 1 and no OUTPUT when the subset lacks a shown character
  font_subset.py check ROOT FONT [FONT ...] status 1, with the characters and their files, when a font lacks
                                            one of them

The characters: ASCII and Latin-1, the CJK and general punctuation, the full-width forms, and every
non-ASCII character of the text tables and level records (assets/**/*.txt, *.json) and of the string
literals of the game's C++ sources (engine/, services/, game/, app/; tests and comments left out).
"""
import os
import pathlib
import re
import sys

SOURCE_DIRS = ("engine", "services", "game", "app")
SOURCE_SUFFIXES = (".cpp", ".h")
ASSET_SUFFIXES = (".txt", ".json")

# Always kept: what any text may need even when no string holds it yet.
BASE_RANGES = (
    (0x20, 0x7E),  # ASCII
    (0xA0, 0xFF),  # Latin-1
    (0x2010, 0x2027),  # dashes, quotes, ellipsis
    (0x3000, 0x303F),  # CJK punctuation
    (0x30FB, 0x30FC),  # katakana middle dot, long vowel mark
    (0xFF01, 0xFF5E),  # full-width ASCII
)

# A C++ token the scanner must see whole: comments, raw strings, ordinary strings and character literals.
TOKEN = re.compile(
    r"//[^\n]*"
    r"|/\*.*?\*/"
    r'|(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"'
    r'|(?:u8|u|U|L)?"(?P<text>(?:[^"\\\n]|\\.)*)"'
    r"|(?:u8|u|U|L)?'(?P<char>(?:[^'\\\n]|\\.)*)'",
    re.DOTALL,
)
UNICODE_ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def literal_characters(source):
    """The characters of a C++ source's string and character literals (\\u escapes decoded)."""
    found = []
    for match in TOKEN.finditer(source):
        body = match.group("raw")
        if body is None:
            body = match.group("text")
        if body is None:
            body = match.group("char")
        if body is None:
            continue  # a comment
        found.append(body if match.group("raw") is not None else decode_escapes(body))
    return "".join(found)


def decode_escapes(body):
    return UNICODE_ESCAPE.sub(lambda m: chr(int(m.group(1) or m.group(2), 16)), body)


def is_test_source(path):
    return path.stem.endswith("_test") or "testing" in path.parts or "fixtures" in path.parts


def shown_characters(root):
    """{character: first file that holds it} over the text tables, level records and sources under root."""
    root = pathlib.Path(root)
    where = {}

    def add(text, path):
        for c in text:
            if ord(c) > 0x7E and not c.isspace():
                where.setdefault(c, str(path.relative_to(root)))

    assets = root / "assets"
    for path in sorted(assets.rglob("*")) if assets.is_dir() else ():
        if path.is_file() and path.suffix in ASSET_SUFFIXES:
            add(path.read_text(encoding="utf-8"), path)
    for folder in SOURCE_DIRS:
        for path in sorted((root / folder).rglob("*")):
            if path.is_file() and path.suffix in SOURCE_SUFFIXES and not is_test_source(path):
                add(literal_characters(path.read_text(encoding="utf-8")), path)
    return where


def wanted_codepoints(root):
    points = {cp for first, last in BASE_RANGES for cp in range(first, last + 1)}
    return points | {ord(c) for c in shown_characters(root)}


def subset(root, input_path, output_path):
    from fontTools import subset as ft_subset
    from fontTools.ttLib import TTFont

    options = ft_subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.layout_features = ["kern", "palt", "halt", "liga", "locl"]
    options.drop_tables += ["VORG", "vhea", "vmtx"]  # vertical metrics: the game sets text horizontally
    font = TTFont(input_path, lazy=True)
    subsetter = ft_subset.Subsetter(options=options)
    subsetter.populate(unicodes=sorted(wanted_codepoints(root)))
    subsetter.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(output_path)), exist_ok=True)
    temporary = output_path + ".tmp"
    font.save(temporary)
    # A shown character the face lacks would draw as a blank box: the build stops instead.
    if check(root, [temporary]) != 0:
        os.remove(temporary)
        return 1
    os.replace(temporary, output_path)
    return 0


def check(root, fonts):
    from fontTools.ttLib import TTFont

    where = shown_characters(root)
    status = 0
    for font_path in fonts:
        cmap = TTFont(font_path, lazy=True).getBestCmap()
        missing = sorted(c for c in where if ord(c) not in cmap)
        for c in missing:
            print(f"{font_path}: no glyph for {c!r} (U+{ord(c):04X}) from {where[c]}", file=sys.stderr)
        status |= 1 if missing else 0
    return status


def main(argv):
    if len(argv) >= 3 and argv[1] == "chars":
        where = shown_characters(argv[2])
        print("".join(sorted(where)))
        for c in sorted(where):
            print(f"U+{ord(c):04X} {c} {where[c]}")
        return 0
    if len(argv) == 5 and argv[1] == "subset":
        return subset(argv[2], argv[3], argv[4])
    if len(argv) >= 4 and argv[1] == "check":
        return check(argv[2], argv[3:])
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
