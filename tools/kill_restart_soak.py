#!/usr/bin/env python3
"""Kill-restart soak and crash test of progress: the built-in player plays headless while the process is
killed (SIGKILL) at seeded moments, and restarted, until `--levels` levels are finished.

A moment is either a point in the run's output — a number of level ends to let pass, then a number of further
output lines (the log is flushed line by line, so a line is a point in the run's frames), then a short pause —
or a step inside an atomic write of savedata.bin, prefs.json or notifications.json (temp written, synced,
closed, renamed, folder synced; the engine's storage kills the process there when EASEL_STORAGE_CRASH asks it
to; the reminder week is written only until it is complete, so its kills come first). The plan comes from
--seed. After every kill the save must read back (integrity hash and JSON), prefs.json must be a JSON object
and notifications.json a schedule; the save's progress must never go back past what an earlier run left
written, and must count every level whose end was logged but the last; the restarted run must play the saved
level first (a declined boss level is skipped, as the player declines it), no run may reject the save or start
from a fresh record once one was written, and no file may be set aside as corrupt. events.jsonl must stay
whole JSON lines.

--kills N keeps killing until N kills are done (spread over the levels; past --levels if they are still due)
and then also asks for at least one kill at every step of both files' writes; --lanes L runs L independent
soaks side by side (seeds S, S+1, …), sharing the kills. The last line sums up: kills, restarts, levels lost
(goal 0) and corrupt files (goal 0).

Usage: kill_restart_soak.py PELLIMOR_EXE [--seed N] [--levels N] [--kills N] [--lanes N] [--keep]
Exit status 0 when every check holds, 1 otherwise.
"""
import argparse
import json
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
REJECTED = ("hash value not match.", "SaveData: unreadable", "unreadable save file was kept", "SaveData: the save text",
            "Prefs: cannot load", "Prefs: cannot read")
BUNDLE = REPO / "assets" / "LevelBundles" / "1119_v120_64_boss8.txt"
# The steps of the engine's atomic write, as EASEL_STORAGE_CRASH names them.
WRITE_STEPS = ("OpenTemp", "WriteTemp", "SyncTemp", "CloseTemp", "Rename", "SyncFolder")
# The soak stays inside the default bundle's 64 levels, whose boss levels it knows.
MAX_LEVELS = 60
# Share of the kills made inside a write, and of those the share inside a write of the save (else prefs).
STORAGE_SHARE = 0.4
SAVE_SHARE = 0.7


def boss_indexes():
    """Zero-based indexes of the default bundle's boss entries."""
    lines = [line.strip() for line in BUNDLE.read_text(encoding="utf-8").splitlines() if line.strip()]
    return {i for i, name in enumerate(lines) if name.endswith("_Boss")}


def saved_progress(data):
    """The save's _lastLevelIndex, None without a save; raises print_save.SaveError when it is rejected."""
    if not (data / "savedata.bin").exists():
        return None
    return pellimor_runs.read_save(data)["_lastLevelIndex"]


def prefs_problem(data):
    """Why prefs.json does not read as a JSON object, or None (also when there is none)."""
    path = data / "prefs.json"
    if not path.exists():
        return None
    try:
        value = json.loads(path.read_text(encoding="utf-8"))
    except (ValueError, UnicodeDecodeError) as e:
        return f"prefs.json is not JSON: {e}"
    return None if isinstance(value, dict) else "prefs.json is not a JSON object"


def notifications_problem(data):
    """Why notifications.json does not read as a schedule, or None (also when there is none)."""
    path = data / "notifications.json"
    if not path.exists():
        return None
    try:
        value = json.loads(path.read_text(encoding="utf-8"))
    except (ValueError, UnicodeDecodeError) as e:
        return f"notifications.json is not JSON: {e}"
    if not isinstance(value, dict) or not isinstance(value.get("channels"), list) or not isinstance(
            value.get("scheduled"), list):
        return "notifications.json is not a schedule (channels and scheduled lists)"
    return None


# Every run starts at one wall-clock time: the reminder week it schedules (from the start day's 21:00 on) is
# then the same eight reminders whatever the hour the soak runs at (after 21:00 the real clock makes it seven).
START_TIME = "2026-03-01T09:30:00"


def week_scheduled(data):
    """The reminder week is on disk: a run writes the schedule only until then (once a day)."""
    try:
        return len(json.loads((data / "notifications.json").read_text(encoding="utf-8"))["scheduled"]) >= 8
    except (OSError, ValueError, KeyError, TypeError):
        return False


def corrupt_files(data):
    return sorted(p.name for p in data.glob("*.corrupt*"))


class Killer:
    """Runs one process, reads its lines, and kills it once the plan's moment comes."""

    def __init__(self, exe, args, plan, env):
        self.plan = plan  # (level ends to wait for, further lines, pause in seconds) or None: run to its end
        self.lines = []
        self.killed = False
        self.proc = subprocess.Popen(
            [str(exe)] + [str(a) for a in args], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env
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


def pellimor_env(storage_crash=None):
    env = dict(os.environ)
    env.setdefault("ALSOFT_DRIVERS", "null")
    env.pop("EASEL_STORAGE_CRASH", None)
    if storage_crash:
        env["EASEL_STORAGE_CRASH"] = storage_crash
    return env


class Soak:
    """One data folder played to `levels` levels through at least `kills` kills."""

    def __init__(self, exe, seed, levels, kills, root, name=""):
        self.exe, self.seed, self.levels, self.kill_goal = exe, seed, levels, kills
        self.data = root / "data"
        self.name = name
        self.rng = random.Random(seed)
        self.failures = []
        self.kills = self.storage_kills = self.restarts = 0
        self.write_kills = {}  # "file:step" → kills there
        self.levels_lost = 0
        self.corrupt = set()

    def fail(self, message, lines=()):
        self.failures.append(self.name + message + ("\n    " + "\n    ".join(lines[-20:]) if lines else ""))

    def plan(self, progress):
        """(output plan, EASEL_STORAGE_CRASH value, levels to play) for the next run."""
        left = self.levels - progress
        if self.kills >= max(self.kill_goal, 4 * self.levels) or (left <= 0 and self.kills >= self.kill_goal):
            # The last run finishes by itself (after a kill at the very end, one more level tidies up).
            return None, None, max(left, 1)
        # While many kills are due per level left, most runs are killed before their first level end and
        # play one level at most; kills still due at the last level go on there.
        due = max(self.kill_goal - self.kills, 1) / max(left, 1)
        early = self.rng.random() < 1 - 1 / due or left <= 1
        count = 1 if early else min(left, 2)
        if not week_scheduled(self.data) and self.rng.random() < 0.9:
            # The reminder week is written once (a write per reminder) until it is complete: kills land in it
            # while it is not.
            return None, f"notifications.json:{self.rng.choice(WRITE_STEPS)}:{self.rng.randint(1, 9)}", count
        if self.rng.random() < STORAGE_SHARE:
            file = "savedata.bin" if self.rng.random() < SAVE_SHARE else "prefs.json"
            # A restarted run writes the save about once or twice a level and prefs about once; a run that
            # never reaches the write it is to die in plays its levels and ends by itself.
            if file == "savedata.bin":
                nth = self.rng.choice((1, 1, 1, 2) if count == 1 else (1, 2, 3, 4))
            else:
                nth = 1 if count == 1 else self.rng.choice((1, 2))
            return None, f"{file}:{self.rng.choice(WRITE_STEPS)}:{nth}", count
        ends = 0 if early else self.rng.choice((0, 1, 1, 2))
        lines = self.rng.choice((0, 0, 1, 2, 5, 10) if early else (0, 0, 1, 2, 5, 20, 60))
        return (ends, lines, self.rng.choice((0, 0, 0, 0.005, 0.03))), None, count

    def run(self):
        bosses = boss_indexes()
        data = self.data
        written = None  # the progress the last run left on disk
        expected_first = 0
        killed = False  # the last run was killed
        for attempt in range(1, self.kill_goal + 8 * self.levels + 10):
            try:
                progress = saved_progress(data) or 0
            except print_save.SaveError as e:
                self.fail(f"run {attempt}: the save left by the last run is refused: {e}")
                break
            if progress >= self.levels and not killed and self.kills >= self.kill_goal:
                break
            if progress >= MAX_LEVELS and self.kills < self.kill_goal:
                self.fail(f"run {attempt}: {progress} levels finished before {self.kill_goal} kills were made")
                break
            plan, crash, count = self.plan(progress)
            run_args = [
                "--headless", "--data-dir", data, "--seed", self.seed * 1000 + attempt, "--region", "JP",
                "--ads-latency", "0.2", "--autoplay", count, "--now", START_TIME,
            ]
            if attempt > 1:
                self.restarts += 1
            k = Killer(self.exe, run_args, plan, pellimor_env(crash))
            status = k.wait(timeout=120)
            lines = k.lines
            crashed = crash is not None and status == -signal.SIGKILL
            killed = k.killed or crashed
            if killed:
                self.kills += 1
                self.storage_kills += crashed
                if crashed:
                    where = crash.rsplit(":", 1)[0]
                    self.write_kills[where] = self.write_kills.get(where, 0) + 1
            elif status != 0:
                self.fail(f"run {attempt} (not killed) exited with status {status}", lines)
                break

            rejected = [line for line in lines if any(text in line for text in REJECTED)]
            if rejected:
                self.fail(f"run {attempt} rejected a file: {rejected[0]}", lines)
            if written is not None and any("savedata.bin" in line and "No such file" in line for line in lines):
                self.fail(f"run {attempt} found no save after one was written", lines)
            corrupt = corrupt_files(data)
            if corrupt:
                self.corrupt.update(corrupt)
                self.fail(f"run {attempt}: files were set aside as corrupt: {corrupt}", lines)
            problem = prefs_problem(data)
            if problem:
                self.corrupt.add("prefs.json")
                self.fail(f"run {attempt}: {problem}", lines)
            problem = notifications_problem(data)
            if problem:
                self.corrupt.add("notifications.json")
                self.fail(f"run {attempt}: {problem}", lines)

            ended = [int(m.group(1)) for m in map(LEVEL_END.search, lines) if m]
            if ended and ended[0] != expected_first:
                self.fail(f"run {attempt} started at level index {ended[0]}, the first unfinished is {expected_first}",
                          lines)
            try:
                after = saved_progress(data)
            except print_save.SaveError as e:
                self.corrupt.add("savedata.bin")
                self.fail(f"run {attempt} ({'killed' if k.killed else 'ended'}) left a save that is refused: {e}", lines)
                break
            if written is not None and (after is None or after < written):
                self.levels_lost += written - (after or 0)
                self.fail(f"run {attempt}: progress went back from {written} to {after}", lines)
            if after is not None:
                # A kill inside the save of a level's end may lose that level; an earlier one it may not.
                if ended and after < ended[-1]:
                    self.fail(f"run {attempt}: level ends up to index {ended[-1]} were logged but the save holds {after}",
                              lines)
                written = after
                expected_first = after
                # A declined boss level counts as finished: the next level end is past it.
                while expected_first in bosses:
                    expected_first += 1
            _, torn = pellimor_runs.read_jsonl(data / "analytics" / "events.jsonl")
            if torn:
                self.fail(f"run {attempt}: events.jsonl holds lines that are not JSON: {torn[:2]}")
            outcome = "crashed in a write" if crashed else "killed" if k.killed else "ended"
            moment = crash if crash else plan
            print(f"{self.name}run {attempt}: {outcome} at {moment} level ends={ended} saved={after}", flush=True)
            if self.failures:
                break

        final = None
        try:
            final = saved_progress(data)
        except print_save.SaveError as e:
            self.fail(f"the final save is refused: {e}")
        if not self.failures and (final or 0) < self.levels:
            self.fail(f"only {final} levels finished after the soak's runs")
        # The last run ended by itself: whatever the kills left half-written is cleared away by then.
        if not self.failures and pellimor_runs.stray_files(data):
            self.fail(f"files left in the data folder after the last run: {pellimor_runs.stray_files(data)}")
        self.final = final


def main(argv):
    parser = argparse.ArgumentParser(prog="kill_restart_soak.py")
    parser.add_argument("exe")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--levels", type=int, default=20)
    parser.add_argument("--kills", type=int, default=0, help="kills to make at least (shared by the lanes)")
    parser.add_argument("--lanes", type=int, default=1, help="soaks run side by side, each in its own folder")
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args(argv)

    root = pathlib.Path(tempfile.mkdtemp(prefix="pellimor-soak-"))
    lanes = max(args.lanes, 1)
    share = -(-args.kills // lanes)
    soaks = [
        Soak(args.exe, args.seed + i, args.levels, share, root / f"lane{i}", f"[lane {i}] " if lanes > 1 else "")
        for i in range(lanes)
    ]
    started = time.monotonic()
    threads = [threading.Thread(target=s.run) for s in soaks]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    seconds = time.monotonic() - started

    failures = [f for s in soaks for f in s.failures]
    if not args.keep and not failures:
        shutil.rmtree(root, ignore_errors=True)
    for f in failures:
        print("FAIL " + f)
    kills = sum(s.kills for s in soaks)
    if kills < args.kills:
        failures.append(f"only {kills} kills, {args.kills} asked for")
        print(f"FAIL {failures[-1]}")
    write_kills = {f"{file}:{step}": 0 for file in ("savedata.bin", "prefs.json") for step in WRITE_STEPS}
    schedule_kills = 0
    for s in soaks:
        for where, n in s.write_kills.items():
            if where.startswith("notifications.json"):
                schedule_kills += n
            else:
                write_kills[where] += n
    print("kills inside a write: " + ", ".join(f"{where} {n}" for where, n in write_kills.items())
          + f"; inside writes of notifications.json {schedule_kills}")
    # A crash test (--kills) must have killed every step of both files' writes.
    missed = [where for where, n in write_kills.items() if n == 0]
    if args.kills and missed:
        failures.append(f"no kill inside {', '.join(missed)}")
        print(f"FAIL {failures[-1]}")
    saved = sum(s.final or 0 for s in soaks)
    print(
        f"soak: {kills} kills ({sum(s.storage_kills for s in soaks)} inside a write), "
        f"{sum(s.restarts for s in soaks)} restarts, {saved} levels saved, "
        f"{sum(s.levels_lost for s in soaks)} levels lost (goal 0), "
        f"{sum(len(s.corrupt) for s in soaks)} corrupt files (goal 0), {seconds:.0f} s"
        + (f", {len(failures)} failures ({root})" if failures else "")
    )
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
