#!/usr/bin/env python3
"""Prints the player's record from a save file (savedata.bin) as JSON.

The file is a 4-byte big-endian integrity hash followed by the record's JSON text XOR-ed with the key stream
(docs/save-file-format.md). The key is the build setting PELLIMOR_SAVE_KEY: this tool takes it from
--key-file FILE (the key's bytes; one trailing line break is dropped), else from the environment variable
PELLIMOR_SAVE_KEY, else the development default. The key itself is never printed.

Usage: print_save.py [--key-file FILE] [--compact] [--get MEMBER] PATH
  PATH       the save file, or a data folder holding savedata.bin
  --compact  the stored text as it is (one line, members in file order) instead of indented
  --get M    only the value of member M (e.g. _lastLevelIndex)

Exit status: 0 printed; 1 the file is missing, too short, fails its integrity hash or does not decode to a
JSON object (another key); 2 bad arguments.
"""
import argparse
import json
import os
import pathlib
import sys

DEFAULT_KEY = "Wd7pLmQe2bHv"
SAVE_NAME = "savedata.bin"
HASH_INITIAL = 0x811C9DC5
HASH_MULTIPLIER = 0x01000193


class SaveError(Exception):
    """A save file that cannot be read; the message says why."""


def rolling_hash(stored):
    h = HASH_INITIAL
    for b in stored:
        h = (h * HASH_MULTIPLIER + b) & 0xFFFFFFFF
    return h


def decode(data, key):
    """The record's text from the file's bytes; raises SaveError when the file is rejected."""
    if not key:
        raise SaveError("the key is empty")
    if len(data) < 4:
        raise SaveError(f"{len(data)} bytes: shorter than the 4-byte integrity hash")
    stored_hash = int.from_bytes(data[:4], "big")
    body = data[4:]
    computed = rolling_hash(body)
    if computed != stored_hash:
        raise SaveError(
            f"integrity hash mismatch (stored 0x{stored_hash:08X}, computed 0x{computed:08X}): the file is damaged"
        )
    plain = bytes(b ^ key[i % len(key)] for i, b in enumerate(body))
    return plain.decode("utf-8", errors="replace")


def encode(text, key):
    """The file's bytes for a record's text: the hash, then the scrambled text (for fixtures)."""
    plain = text.encode("utf-8")
    body = bytes(b ^ key[i % len(key)] for i, b in enumerate(plain))
    return rolling_hash(body).to_bytes(4, "big") + body


def load_record(path, key):
    """The record as a dict (members in file order); raises SaveError when the file is rejected."""
    path = pathlib.Path(path)
    if path.is_dir():
        path = path / SAVE_NAME
    try:
        data = path.read_bytes()
    except OSError as e:
        raise SaveError(f"cannot read: {e.strerror}") from None
    text = decode(data, key)
    try:
        record = json.loads(text)
    except json.JSONDecodeError:
        raise SaveError("the hash holds but the text is not JSON: the file was written with another key") from None
    if not isinstance(record, dict):
        raise SaveError("the text is JSON but not an object")
    return record, text


def read_key(key_file):
    if key_file is not None:
        raw = pathlib.Path(key_file).read_bytes()
        if raw.endswith(b"\r\n"):
            raw = raw[:-2]
        elif raw.endswith(b"\n"):
            raw = raw[:-1]
        return raw
    return os.environ.get("PELLIMOR_SAVE_KEY", DEFAULT_KEY).encode("utf-8")


def main(argv):
    parser = argparse.ArgumentParser(prog="print_save.py", description="Prints a Pellimor save file as JSON.")
    parser.add_argument("path", help="savedata.bin, or the data folder holding it")
    parser.add_argument("--key-file", help="file holding the key (default: $PELLIMOR_SAVE_KEY, else the default)")
    parser.add_argument("--compact", action="store_true", help="print the stored one-line text")
    parser.add_argument("--get", metavar="MEMBER", help="print only this member's value")
    args = parser.parse_args(argv)
    try:
        key = read_key(args.key_file)
    except OSError as e:
        print(f"print_save.py: key file {args.key_file}: {e.strerror}", file=sys.stderr)
        return 2
    if not key:
        print("print_save.py: the key is empty", file=sys.stderr)
        return 2
    try:
        record, text = load_record(args.path, key)
    except SaveError as e:
        print(f"print_save.py: {args.path}: {e}", file=sys.stderr)
        return 1
    if args.get is not None:
        if args.get not in record:
            print(f"print_save.py: {args.path}: no member {args.get}", file=sys.stderr)
            return 1
        print(json.dumps(record[args.get], ensure_ascii=False))
    elif args.compact:
        print(text)
    else:
        print(json.dumps(record, ensure_ascii=False, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
