#!/usr/bin/env python3
"""Kill-restart soak: the built-in player plays headless while the process is killed (SIGKILL) at seeded
moments, and restarted, until `--levels` levels are finished.

A moment is a number of level ends to let pass, then a number of further output lines (the log is flushed
line by line, so a line is a point in the run's frames), then a short pause; the plan comes from --seed.
After every kill the save must read back (integrity hash and JSON), its progress must never go back and
must count every level whose end was logged but the last; the restarted run must play the saved level
first (a declined boss level is skipped, as the player declines it), and no run may reject the save or
start from a fresh record once one was written. events.jsonl must stay whole JSON lines.

Usage: kill_restart_soak.py PELLIMOR_EXE [--seed N] [--levels N] [--keep]
Exit status 0 when every check holds, 1 otherwise.
"""
import argparse
import os
import pathlib
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

TOOLS = pathlib.Path(__file__).resolve().parent
# The sibling modules are imported from the source tree: no bytecode caches are left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))
import pellimor_runs  # noqa: E402
import print_save  # noqa: E402

REPO = TOOLS.parent
LEVEL_END = re.compile(r"FirebaseEvent levelEnd: index=(\d+)")
# Lines that mean a save was refused or the game started over from a fresh record.
REJECTED = ("hash value not match.", "SaveData: unreadable", "unreadable save file was kept", "SaveData: the save text")
BUNDLE = REPO / "assets" / "LevelBundles" / "1119_v120_64_boss8.txt"


def boss_indexes():
    """Zero-based indexes of the default bundle's boss entries."""
    lines = [line.strip() for line in BUNDLE.read_text(encoding="utf-8").splitlines() if line.strip()]
    return {i for i, name in enumerate(lines) if name.endswith("_Boss")}


def saved_progress(data):
    """The save's _lastLevelIndex, None without a save; raises print_save.SaveError when it is rejected."""
    if not (data / "savedata.bin").exists():
        return None
    return pellimor_runs.read_save(data)["_lastLevelIndex"]


class Killer:
    """Runs one process, reads its lines, and kills it once the plan's moment comes."""

    def __init__(self, exe, args, plan):
        self.plan = plan  # (level ends to wait for, further lines, pause in seconds) or None: run to its end
        self.lines = []
        self.killed = False
        self.proc = subprocess.Popen(
            [str(exe)] + [str(a) for a in args], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=pellimor_env()
        )

    def wait(self, timeout):
        ends, after = 0, None
        timer = threading.Timer(timeout, self.proc.kill)
        timer.start()
        try:
            for raw in self.proc.stdout:
                line = raw.decode("utf-8", "replace").rstrip("\n")
                self.lines.append(line)
                if self.plan is None or self.killed:
                    continue
                if LEVEL_END.search(line):
                    ends += 1
                    if ends == self.plan[0] and after is None:
                        after = 0
                elif after is not None:
                    after += 1
                if self.plan[0] == 0 and after is None:
                    after = 0
                if after is not None and after >= self.plan[1]:
                    time.sleep(self.plan[2])
                    self.proc.send_signal(signal.SIGKILL)
                    self.killed = True
            self.proc.wait()
        finally:
            timer.cancel()
        return self.proc.returncode


def pellimor_env():
    env = dict(os.environ)
    env.setdefault("ALSOFT_DRIVERS", "null")
    return env


def main(argv):
    parser = argparse.ArgumentParser(prog="kill_restart_soak.py")
    parser.add_argument("exe")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--levels", type=int, default=20)
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args(argv)

    rng = random.Random(args.seed)
    bosses = boss_indexes()
    root = pathlib.Path(tempfile.mkdtemp(prefix="pellimor-soak-"))
    data = root / "data"
    failures = []
    kills = 0
    saved_before = None
    expected_first = 0
    started = time.monotonic()

    def fail(message, lines=()):
        failures.append(message + ("\n    " + "\n    ".join(lines[-20:]) if lines else ""))

    for attempt in range(1, 4 * args.levels + 10):
        try:
            progress = saved_progress(data) or 0
        except print_save.SaveError as e:
            fail(f"run {attempt}: the save left by the last run is refused: {e}")
            break
        if progress >= args.levels:
            break
        # Every run is killed within its first two level ends (so the kills spread over all the levels),
        # until the last level: that run finishes and exits by itself.
        plan = None
        if progress < args.levels - 1 and kills < 4 * args.levels:
            plan = (rng.choice((0, 1, 1, 2)), rng.choice((0, 0, 1, 2, 5, 20, 60)), rng.choice((0, 0, 0.005, 0.03)))
        run_args = [
            "--headless", "--data-dir", data, "--seed", args.seed * 1000 + attempt, "--region", "JP",
            "--ads-latency", "0.2", "--autoplay", args.levels - progress,
        ]
        k = Killer(args.exe, run_args, plan)
        status = k.wait(timeout=120)
        lines = k.lines
        if k.killed:
            kills += 1
        elif status != 0:
            fail(f"run {attempt} (not killed) exited with status {status}", lines)
            break

        rejected = [line for line in lines if any(text in line for text in REJECTED)]
        if rejected:
            fail(f"run {attempt} rejected the save: {rejected[0]}", lines)
        if saved_before is not None and any("savedata.bin" in line and "No such file" in line for line in lines):
            fail(f"run {attempt} found no save after one was written", lines)
        if (data / "savedata.bin.corrupt").exists():
            fail(f"run {attempt}: the save was set aside as corrupt", lines)
            break

        ended = [int(m.group(1)) for m in map(LEVEL_END.search, lines) if m]
        if ended and ended[0] != expected_first:
            fail(f"run {attempt} started at level index {ended[0]}, the first unfinished is {expected_first}", lines)
        try:
            after = saved_progress(data)
        except print_save.SaveError as e:
            fail(f"run {attempt} ({'killed' if k.killed else 'ended'}) left a save that is refused: {e}", lines)
            break
        if after is not None:
            if saved_before is not None and after < saved_before:
                fail(f"run {attempt}: progress went back from {saved_before} to {after}", lines)
            if ended and after < ended[-1]:
                fail(f"run {attempt}: level ends up to index {ended[-1]} were logged but the save holds {after}", lines)
            saved_before = after
            expected_first = after
            # A declined boss level counts as finished: the next level end is past it.
            while expected_first in bosses:
                expected_first += 1
        _, torn = pellimor_runs.read_jsonl(data / "analytics" / "events.jsonl")
        if torn:
            fail(f"run {attempt}: events.jsonl holds lines that are not JSON: {torn[:2]}")
        outcome = "killed" if k.killed else "ended"
        print(f"run {attempt}: {outcome} plan={plan} level ends={ended} saved={after}", flush=True)
        if failures:
            break

    final = None
    try:
        final = saved_progress(data)
    except print_save.SaveError as e:
        fail(f"the final save is refused: {e}")
    if not failures and (final or 0) < args.levels:
        fail(f"only {final} levels finished after the soak's runs")
    # The last run ended by itself: whatever the kills left half-written is cleared away by then.
    if not failures and pellimor_runs.stray_files(data):
        fail(f"files left in the data folder after the last run: {pellimor_runs.stray_files(data)}")
    seconds = time.monotonic() - started
    if not args.keep and not failures:
        shutil.rmtree(root, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    summary = f"soak: {kills} kills, {final} levels saved, {seconds:.0f} s"
    print(summary + (f", {len(failures)} failures ({root})" if failures else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
