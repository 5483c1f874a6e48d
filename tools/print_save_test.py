#!/usr/bin/env python3
"""Checks tools/print_save.py on a save the pellimor executable wrote: it prints the record, and refuses the
file with status 1 and a clear message once a byte of it is changed or it is read with another key.

Usage: print_save_test.py PELLIMOR_EXE
"""
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

TOOLS = pathlib.Path(__file__).resolve().parent
# The sibling modules are imported from the source tree: no bytecode caches are left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))
import pellimor_runs  # noqa: E402


def print_save(*args, env=None):
    full = dict(os.environ)
    full.update(env or {})
    command = [sys.executable, str(TOOLS / "print_save.py"), *map(str, args)]
    return subprocess.run(command, capture_output=True, text=True, env=full)


def main(argv):
    if len(argv) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = pathlib.Path(tempfile.mkdtemp(prefix="pellimor-print-save-"))
    failures = []
    try:
        data = root / "data"
        run = pellimor_runs.run(argv[0], ["--headless", "--frames", 60, "--region", "US", "--data-dir", data])
        if run.returncode != 0 or not (data / "savedata.bin").is_file():
            print("the run wrote no save:\n" + run.describe())
            return 1

        shown = print_save(data)
        record = json.loads(shown.stdout) if shown.returncode == 0 else {}
        members = ["_lastLevelIndex", "_testGroups", "_gdprAccepted", "_canSkipGdprCheck", "_notificationDays",
                   "_skinIds", "_skinStates"]
        if list(record) != members:
            failures.append(f"printed members {list(record)} (status {shown.returncode}, {shown.stderr.strip()})")
        compact = print_save("--compact", data / "savedata.bin")
        if compact.stdout.strip() != json.dumps(record, separators=(",", ":"), ensure_ascii=False):
            failures.append(f"--compact differs from the record: {compact.stdout.strip()}")
        got = print_save("--get", "_lastLevelIndex", data)
        if got.stdout.strip() != "0":
            failures.append(f"--get _lastLevelIndex printed {got.stdout.strip()!r}, expected 0")
        key = pellimor_runs.save_key().decode("utf-8")
        if key in shown.stdout + shown.stderr + compact.stdout + got.stdout:
            failures.append("the key appears in the output")

        # One changed byte in the text, a file cut short, and the right bytes read with another key.
        damaged = root / "damaged.bin"
        bytes_ = bytearray((data / "savedata.bin").read_bytes())
        bytes_[10] ^= 0x01
        damaged.write_bytes(bytes_)
        short = root / "short.bin"
        short.write_bytes(b"\x81\x1c\x9d")
        refusals = (
            (damaged, {}, "integrity hash mismatch"),
            (short, {}, "shorter than the 4-byte integrity hash"),
            (data / "savedata.bin", {"PELLIMOR_SAVE_KEY": key[::-1] + "x"}, "another key"),
            (root / "missing.bin", {}, "cannot read"),
        )
        for path, env, message in refusals:
            r = print_save(path, env=env)
            if r.returncode != 1 or message not in r.stderr or r.stdout:
                which = f"{path.name}{' with another key' if env else ''}"
                failures.append(f"{which}: status {r.returncode}, stderr {r.stderr.strip()!r}")
    finally:
        if not failures:
            shutil.rmtree(root, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    print("print_save: ok" if not failures else f"print_save: {len(failures)} failures ({root})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
