#!/usr/bin/python3
"""Checks that includes point down the layers: game -> services -> engine, app above them all.

Run as `tools/check_layers.py [REPO_ROOT]`; prints one line per offending include and exits 1 when there
is any. Registered as the CTest `layering` (label unit).

Rules, on every .h/.cpp/.inc file:
  - engine/ includes nothing from services/, game/ or app/;
  - services/ includes nothing from game/ or app/;
  - game/ includes nothing from app/;
  - engine/text/ includes nothing of ours outside engine/text/ (it is the library everything may use);
  - engine/core/ (tests excepted) includes only engine/core/ and the modules in CORE_MAY_INCLUDE.
"""

import pathlib
import re
import sys

# The engine modules engine/core/ may include, besides itself: the ground every other module stands on.
CORE_MAY_INCLUDE = ("routine", "text")

# Folder -> top-level folders of ours it must not include.
FORBIDDEN = {
    "engine": ("services", "game", "app"),
    "services": ("game", "app"),
    "game": ("app",),
}

OURS = ("engine", "services", "game", "app")
SUFFIXES = {".h", ".cpp", ".inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')


def is_test(path):
    return path.stem.endswith("_test") or path.stem.endswith("_fuzz")


def problem(rel, target):
    """Why `rel` (a path relative to the repository) may not include `target`, or None."""
    top = rel.parts[0]
    target_top = target.split("/", 1)[0]
    if target_top in FORBIDDEN.get(top, ()):
        return f"{top}/ may not include {target_top}/"
    if rel.parts[:2] == ("engine", "text"):
        if target_top in OURS and not target.startswith("engine/text/"):
            return "engine/text/ includes nothing of ours outside itself"
    if rel.parts[:2] == ("engine", "core") and not is_test(rel) and target.startswith("engine/"):
        module = target.split("/")[1] if target.count("/") >= 2 else ""
        if module != "core" and module not in CORE_MAY_INCLUDE:
            allowed = ", ".join(f"engine/{m}/" for m in ("core",) + CORE_MAY_INCLUDE)
            return f"engine/core/ may include only {allowed}"
    return None


def violations(root):
    for top in FORBIDDEN:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            rel = path.relative_to(root)
            text = path.read_text(encoding="utf-8", errors="replace")
            for number, line in enumerate(text.splitlines(), start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                why = problem(rel, match.group(1))
                if why:
                    yield f"{rel}:{number}: includes \"{match.group(1)}\": {why}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    if not (root / "engine").is_dir():
        print(f"check_layers: {root} holds no engine/ folder", file=sys.stderr)
        return 2
    found = list(violations(root))
    for line in found:
        print(line)
    if found:
        print(f"check_layers: {len(found)} include(s) point up the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
