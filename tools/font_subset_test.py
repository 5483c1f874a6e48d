#!/usr/bin/python3
"""Checks tools/font_subset.py: which characters count as shown, that a subset keeps exactly those a face has,
that a shown character missing from a face fails the cut, and that every character the real tree shows is
in the real faces (the web page's subsets would lose it otherwise).

Usage: font_subset_test.py SOURCE_ROOT FONTS_DIR
"""
import pathlib
import subprocess
import sys
import tempfile

TOOLS = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))
import font_subset  # noqa: E402

from fontTools.fontBuilder import FontBuilder  # noqa: E402
from fontTools.pens.ttGlyphPen import TTGlyphPen  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402

FIXTURE_SOURCE = r'''// コメント is left out
/* 註釈 too */
const char* a = "あ";
const char* b = u8R"x(い"()x";
char32_t c = U'\u3046';
const char* d = "escaped \" quote then え";
'''


def tiny_font(path, characters):
    """A TrueType face with one square glyph per character (and ASCII 'A')."""
    names = [".notdef"] + [f"g{ord(c):04X}" for c in characters]
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({ord(c): f"g{ord(c):04X}" for c in characters})
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 700))
    pen.lineTo((600, 700))
    pen.closePath()
    glyph = pen.glyph()
    builder.setupGlyf({n: glyph for n in names})
    builder.setupHorizontalMetrics({n: (700, 100) for n in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Fixture", "styleName": "Regular"})
    builder.setupOS2()
    builder.setupPost()
    builder.save(str(path))


def run(*args):
    command = [sys.executable, str(TOOLS / "font_subset.py"), *map(str, args)]
    return subprocess.run(command, capture_output=True, text=True)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    failures = []

    # Literals only: comments are not shown; raw strings, escapes and character literals are.
    got = set(font_subset.literal_characters(FIXTURE_SOURCE)) - set(map(chr, range(0x80)))
    if got != set("あいうえ"):
        failures.append(f"literal characters {''.join(sorted(got))!r}, expected 'あいうえ'")

    with tempfile.TemporaryDirectory(prefix="pellimor-font-subset-") as scratch:
        root = pathlib.Path(scratch) / "tree"
        (root / "assets" / "Localization").mkdir(parents=True)
        (root / "game" / "scene").mkdir(parents=True)
        (root / "assets" / "Localization" / "ja.txt").write_text("key\nあ\n", encoding="utf-8")
        (root / "assets" / "Levels").mkdir()
        (root / "assets" / "Levels" / "1.json").write_text('{"Name": "い"}', encoding="utf-8")
        (root / "game" / "scene" / "Title.cpp").write_text('auto t = "う"; // か\n', encoding="utf-8")
        # Tests do not ship: their characters are not needed.
        (root / "game" / "scene" / "Title_test.cpp").write_text('auto t = "き";\n', encoding="utf-8")
        face = pathlib.Path(scratch) / "face.ttf"
        tiny_font(face, "Aあいうかきく")
        out = pathlib.Path(scratch) / "out" / "face.ttf"

        r = run("subset", root, face, out)
        kept = set(TTFont(str(out)).getBestCmap()) if r.returncode == 0 and out.is_file() else set()
        if kept != {ord(c) for c in "Aあいう"}:
            failures.append(f"subset kept {sorted(map(chr, kept))} (status {r.returncode}, {r.stderr.strip()})")

        # A game string with a character the face lacks: the cut fails, names it and its file, writes nothing.
        out.unlink(missing_ok=True)
        (root / "game" / "scene" / "Title.cpp").write_text('auto t = "う"; auto u = "け";\n', encoding="utf-8")
        r = run("subset", root, face, out)
        if r.returncode != 1 or "U+3051" not in r.stderr or "game/scene/Title.cpp" not in r.stderr or out.exists():
            failures.append(f"missing 'け': status {r.returncode}, stderr {r.stderr.strip()!r}, output {out.exists()}")

    # The real tree against the real faces.
    faces = sorted(pathlib.Path(argv[1]).glob("*.otf"))
    if not faces:
        failures.append(f"no faces in {argv[1]}")
    else:
        r = run("check", argv[0], *faces)
        if r.returncode != 0:
            failures.append("the faces lack shown characters:\n" + r.stderr.strip())

    for f in failures:
        print("FAIL " + f)
    print(f"font_subset: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
