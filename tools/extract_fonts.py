#!/usr/bin/python3
"""Extracts single faces from an OpenType collection (.ttc) into standalone .otf files.

Usage: extract_fonts.py COLLECTION INDEX OUTPUT [INDEX OUTPUT ...]

Each output is written to a temporary file beside it and renamed into place, so an interrupted run never
leaves half a font that a later configure would take as done.
"""
import os
import sys

from fontTools.ttLib import TTCollection


def main(argv):
    if len(argv) < 4 or len(argv) % 2 != 0:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    collection_path = argv[1]
    pairs = [(int(argv[i]), argv[i + 1]) for i in range(2, len(argv), 2)]
    collection = TTCollection(collection_path, lazy=True)
    for index, output in pairs:
        if index < 0 or index >= len(collection.fonts):
            print(f"{collection_path}: no face {index} (it has {len(collection.fonts)})", file=sys.stderr)
            return 1
        os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
        temporary = output + ".tmp"
        collection.fonts[index].save(temporary)
        os.replace(temporary, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
