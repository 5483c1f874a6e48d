#!/usr/bin/env python3
"""Checks that the README quotes the example of engine/testing/Example_test.cpp exactly.

Each region of the source between two `// [example-NAME]` lines appears in README.md as a C++ block between
`<!-- example-NAME -->` and `<!-- /example-NAME -->`. Exits 1 naming the regions that differ; with --write,
rewrites the README's blocks from the source instead.

Usage: check_readme_example.py REPO_ROOT [--write]
"""
import pathlib
import re
import sys

SOURCE = "engine/testing/Example_test.cpp"
README = "README.md"


def regions(source_text):
    found = {}
    for match in re.finditer(r"^// \[example-([a-z-]+)\]\n(.*?)^// \[example-\1\]$", source_text, re.M | re.S):
        found[match.group(1)] = match.group(2).rstrip("\n")
    return found


def quoted(name, body):
    return f"<!-- example-{name} -->\n```cpp\n{body}\n```\n<!-- /example-{name} -->"


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    write = "--write" in argv[2:]
    source = regions((root / SOURCE).read_text(encoding="utf-8"))
    readme_path = root / README
    readme = readme_path.read_text(encoding="utf-8")
    if not source:
        print(f"{SOURCE}: no `// [example-NAME]` regions", file=sys.stderr)
        return 1

    stale = []
    for name, body in source.items():
        pattern = re.compile(rf"<!-- example-{name} -->\n.*?<!-- /example-{name} -->", re.S)
        if not pattern.search(readme):
            stale.append(f"{name} (no <!-- example-{name} --> block in {README})")
            continue
        want = quoted(name, body)
        if pattern.search(readme).group(0) != want:
            if write:
                readme = pattern.sub(lambda _: want, readme)
            else:
                stale.append(name)
    if write:
        readme_path.write_text(readme, encoding="utf-8")
    if stale:
        print(f"{README} does not quote {SOURCE} as it stands: {', '.join(stale)}", file=sys.stderr)
        if not write:
            print("refresh it with: python3 tools/check_readme_example.py . --write", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
