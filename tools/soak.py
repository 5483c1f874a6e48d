#!/usr/bin/env python3
"""Long soak: the built-in player plays `--levels` levels headless on one data folder, in a few segments (one
process each) that alternate the bot's answer to offers, with the house-ad network on (interstitials by the
game's pacing, rewarded offers accepted or declined; with --ads-fill below 1 an accepted offer whose rewarded
ad does not fill is declined, drawn by the seed). Meant for the asan build (ASan + UBSan + LSan).

Plan for N levels: a long first segment (accept, N - 2 S levels, S = N // 10 at least 10) that carries the
memory goal, then S levels declining and S levels accepting again. Each segment must start where the save
left the one before (nothing lost between processes) and the last must end with the save at N levels; the
bundle loops past its last entry and across its boss levels meanwhile. Segment k runs with --seed SEED + k.

The driver reads VmRSS from /proc/<pid>/status at every level end and reports a sample every 50 levels
(counted over the whole soak) and at each segment's end: the lowest reading of the 10 level ends up to it.
Goal: in the long segment, the last sample lies within 5 % of the sample at level 100 (the heap has settled
by then; what grows after is a leak or an unbounded cache). Fewer than 30 levels run as one segment.

Fails on: an error line that is not expected (EXPECTED below says why each one is), a sanitizer report
(AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer) or any other text on stderr, a non-zero exit,
a level the bot gave up on (its line is shown), a process that prints nothing for --stall seconds (killed;
the bot's last line is shown), a segment starting elsewhere than the save left off, a final save short of N.

Usage: soak.py PELLIMOR_EXE [--levels N] [--seed N] [--ads-fill P] [--data-dir DIR] [--keep] [--stall S]
Exit status 0 when every check holds, 1 otherwise. The logs of every segment stay in the work folder with
--keep (or when a check fails).
"""
import argparse
import collections
import os
import pathlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

TOOLS = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))
import pellimor_runs  # noqa: E402
import print_save  # noqa: E402

SAMPLE_EVERY = 50
# A sample is the lowest VmRSS read at the level ends of this window up to it: under ASan a single reading
# swings by several per cent with the quarantine of freed blocks and the allocator's returns to the system,
# while a leak raises the floor.
SAMPLE_WINDOW = 10
BASELINE_LEVEL = 100
RSS_GOAL_PERCENT = 5.0

# Error lines a healthy soak prints, with why each is expected. (pattern, first segment only, reason)
EXPECTED = [
    (
        re.compile(r'^\[exception\] cannot read ".*savedata\.bin": No such file or directory$'),
        True,
        "the first start has an empty data folder: no save yet, a fresh record is made",
    ),
    (
        re.compile(r"^\[error\] CoTryRequestReview IncrementCount$"),
        False,
        "the in-app review request logs the step of its request counter at error level, by design",
    ),
    (
        re.compile(r"^\[error\] AdManager\.ShowInterstitial: NotLoaded$"),
        False,
        "an interstitial falls due while its last load went unfilled (--ads-fill below 1): none is shown",
    ),
]

# ASan keeps freed blocks in a quarantine (256 MiB by default) to catch uses after free; while it fills and
# churns, RSS swings by 100 MiB and more, hiding any leak. 16 MiB still holds every block freed in the last
# several frames and leaves RSS steady (within about 2 %) once it is full, a few levels in.
ASAN_OPTIONS = "detect_leaks=1:quarantine_size_mb=16"

LOG_LINE = re.compile(r"^\[(info|warning|error|exception)\] ")
ERROR_LINE = re.compile(r"^\[(error|exception)\] ")
LEVEL_DONE = re.compile(r"^\[info\] autoplay: level (\d+)/(\d+) done: index (\d+) \(\"([^\"]*)\"\), .*?(, boss \w+)?$")
STARTED = re.compile(r"^\[info\] autoplay: playing \d+ levels? from level index (\d+)")
SUMMARY = re.compile(
    r"^\[info\] autoplay: \d+ levels?, last level index (\d+), [\d.]+ s game time, (\d+) interstitials?, "
    r"(\d+) rewarded ads?, offers accepted (\d+), declined (\d+)$"
)
SKIN_MENU = re.compile(r"^\[info\] autoplay: (opening the skin menu|skin \d+ unlocked in the skin menu)")
BUNDLE = re.compile(r"^\[info\] SetLevelBundle: (\S+)$")
BOT_LINE = re.compile(r"^\[\w+\] autoplay: ")
SANITIZER = re.compile(r"(AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:)")


COUNTED = ("interstitials", "rewarded ads", "offers accepted", "offers declined", "skin menu visits", "skins unlocked")


def plan(levels):
    """[(choice, levels)] of the segments."""
    if levels < 3 * 10:
        return [("accept", levels)]
    short = max(10, levels // 10)
    return [("accept", levels - 2 * short), ("decline", short), ("accept", short)]


def rss_kib(pid):
    """VmRSS of a live process in KiB, None once it has gone."""
    try:
        for line in pathlib.Path(f"/proc/{pid}/status").read_text().splitlines():
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    except (OSError, ValueError):
        return None
    return None


def mib(kib):
    return f"{kib / 1024:.1f} MiB"


class Segment:
    """One process of the soak: its output read line by line, RSS sampled as levels end."""

    def __init__(self, number, choice, levels, done_before, total):
        self.number, self.choice, self.levels = number, choice, levels
        self.done_before, self.total = done_before, total
        self.samples = []  # (level over the soak, KiB)
        self.recent = collections.deque(maxlen=SAMPLE_WINDOW)  # VmRSS at the latest level ends
        self.start_index = None
        self.end_index = None
        self.problems = []
        self.errors = collections.Counter()
        self.warnings = collections.Counter()
        self.bosses = collections.Counter()
        self.names = set()
        self.played = 0  # level ends seen
        self.highest_index = -1
        self.bundle = None
        self.counts = collections.Counter()  # interstitials, rewarded ads, offers, skin menu
        self.last_bot_line = ""
        self.returncode = None
        self.stalled = False

    def take(self, pid, line):
        if BOT_LINE.match(line):
            self.last_bot_line = line
        if m := STARTED.match(line):
            self.start_index = int(m.group(1))
        elif m := SUMMARY.match(line):
            self.end_index = int(m.group(1))
            for key, value in zip(COUNTED[:4], m.groups()[1:]):
                self.counts[key] += int(value)
        elif m := SKIN_MENU.match(line):
            self.counts["skin menu visits" if m.group(1).startswith("opening") else "skins unlocked"] += 1
        elif m := BUNDLE.match(line):
            self.bundle = m.group(1)
        elif m := LEVEL_DONE.match(line):
            self.played = int(m.group(1))
            self.highest_index = max(self.highest_index, int(m.group(3)))
            level = self.done_before + self.played
            self.names.add(m.group(4))
            if m.group(5):
                self.bosses[m.group(5)[2:]] += 1
            kib = rss_kib(pid)
            if kib is not None:
                self.recent.append(kib)
            if level % SAMPLE_EVERY == 0 or self.played == self.levels:
                self.sample(level, kib)
        if ERROR_LINE.match(line):
            if not any(p.match(line) and (self.number == 1 or not first) for p, first, _ in EXPECTED):
                self.errors[line] += 1
        elif line.startswith("[warning] "):
            self.warnings[re.sub(r"\d+(\.\d+)?", "#", line)] += 1

    def sample(self, level, kib):
        if kib is None:
            return
        floor = min(self.recent)
        self.samples.append((level, floor))
        print(
            f"soak: level {level}/{self.total} (segment {self.number}, {self.choice}): VmRSS {mib(floor)} "
            f"(lowest of the last {len(self.recent)} level ends; at this one {mib(kib)})",
            flush=True,
        )


def run_segment(exe, seg, data, seed, ads_fill, stall, logs):
    args = ["--headless", "--data-dir", data, "--autoplay", seg.levels, "--bot-choice", seg.choice]
    args += ["--seed", seed, "--ads-fill", ads_fill]
    env = dict(os.environ)
    env.setdefault("ALSOFT_DRIVERS", "null")
    env.setdefault("ASAN_OPTIONS", ASAN_OPTIONS)
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1")
    out_path = logs / f"segment-{seg.number}.log"
    err_path = logs / f"segment-{seg.number}.stderr"
    with open(out_path, "w", encoding="utf-8") as out, open(err_path, "wb") as err:
        proc = subprocess.Popen(
            [str(exe)] + [str(a) for a in args], stdout=subprocess.PIPE, stderr=err, env=env, start_new_session=True
        )
        last_line_at = [time.monotonic()]

        def watchdog():
            while proc.poll() is None:
                if time.monotonic() - last_line_at[0] > stall:
                    seg.stalled = True
                    os.killpg(proc.pid, signal.SIGKILL)  # its children too, which may hold the pipe
                    return
                time.sleep(1)

        threading.Thread(target=watchdog, daemon=True).start()
        for raw in proc.stdout:
            last_line_at[0] = time.monotonic()
            line = raw.decode("utf-8", "replace").rstrip("\n")
            out.write(line + "\n")
            if LOG_LINE.match(line):
                seg.take(proc.pid, line)
        seg.returncode = proc.wait()
    stderr = err_path.read_text(encoding="utf-8", errors="replace")
    if seg.stalled:
        seg.problems.append(f"no output for {stall} s: killed; the bot's last line: {seg.last_bot_line}")
    elif seg.returncode != 0:
        seg.problems.append(f"exit status {seg.returncode}; the bot's last line: {seg.last_bot_line}")
    if SANITIZER.search(stderr):
        seg.problems.append(f"sanitizer report (see {err_path}):\n" + "\n".join(stderr.splitlines()[:30]))
    elif stderr.strip():
        seg.problems.append(f"unexpected stderr (see {err_path}):\n" + "\n".join(stderr.splitlines()[:10]))
    for line, count in seg.errors.items():
        seg.problems.append(f"unexpected error line ({count}x): {line}")


def rss_verdict(seg):
    """(passed, text) for the long segment's RSS goal."""
    base = next((kib for level, kib in seg.samples if level == BASELINE_LEVEL), None)
    if base is None or len(seg.samples) < 2:
        return True, f"RSS: no sample at level {BASELINE_LEVEL} in segment 1 (too short to judge)"
    level, last = seg.samples[-1]
    growth = 100.0 * (last - base) / base
    ok = abs(growth) <= RSS_GOAL_PERCENT
    text = (
        f"RSS at level {level} {mib(last)} vs {mib(base)} at level {BASELINE_LEVEL}: {growth:+.1f} % "
        f"(goal: within {RSS_GOAL_PERCENT:g} %) {'ok' if ok else 'FAILED'}"
    )
    return ok, text


def bundle_report(segments):
    """How far the soak went through the level bundle: laps past its end, distinct entries, boss levels."""
    names = set().union(*(s.names for s in segments))
    bosses = sum((s.bosses for s in segments), collections.Counter())
    highest = max(s.highest_index for s in segments)
    bundle = next((s.bundle for s in segments if s.bundle), None)
    entries = None
    if bundle:
        path = TOOLS.parent / "assets" / "LevelBundles" / f"{bundle}.txt"
        if path.exists():
            entries = sum(1 for line in path.read_text(encoding="utf-8").splitlines() if line.strip())
    past = f", {highest + 1 - entries} levels past its end" if entries and highest >= entries else ""
    boss_text = ", ".join(f"{n} {kind}" for kind, n in sorted(bosses.items())) or "none"
    return (
        f"bundle {bundle or '?'} ({entries or '?'} entries): level indexes 0..{highest}{past}; "
        f"{len(names)} distinct entries played; boss levels: {boss_text}"
    )


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("exe", type=pathlib.Path)
    parser.add_argument("--levels", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--ads-fill", type=float, default=0.9)
    parser.add_argument("--data-dir", type=pathlib.Path)
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--stall", type=float, default=120.0, help="seconds without output before a kill")
    a = parser.parse_args()
    if a.levels < 1:
        parser.error("--levels must be at least 1")

    if a.data_dir and a.data_dir.exists():
        parser.error(f"--data-dir {a.data_dir} exists: the soak starts from an empty folder")
    work = pathlib.Path(tempfile.mkdtemp(prefix="pellimor-soak-"))
    data = a.data_dir or work / "data"
    started = time.monotonic()
    segments, done, problems = [], 0, []
    for number, (choice, levels) in enumerate(plan(a.levels), start=1):
        seg = Segment(number, choice, levels, done, a.levels)
        segments.append(seg)
        print(f"soak: segment {number}: {levels} levels, --bot-choice {choice}, --seed {a.seed + number}", flush=True)
        run_segment(a.exe.resolve(), seg, data, a.seed + number, a.ads_fill, a.stall, work)
        if seg.start_index != done:
            seg.problems.append(f"started at level index {seg.start_index}, the save was at {done}")
        problems += [f"segment {number}: {p}" for p in seg.problems]
        done += seg.played
        if seg.problems:
            break
    wall = time.monotonic() - started

    if not problems:
        try:
            saved = pellimor_runs.read_save(data)["_lastLevelIndex"]
        except print_save.SaveError as e:
            saved = None
            problems.append(f"the final save is rejected: {e}")
        if saved is not None and saved != a.levels:
            problems.append(f"the final save holds {saved} levels, not {a.levels}")
        corrupt = sorted(p.name for p in data.glob("*.corrupt*"))
        if corrupt:
            problems.append(f"files set aside as corrupt: {', '.join(corrupt)}")

    print(f"soak: {done} of {a.levels} levels in {len(segments)} segment(s), {wall:.0f} s wall time", flush=True)
    print(f"soak: {bundle_report(segments)}")
    counts = sum((s.counts for s in segments), collections.Counter())
    print("soak: " + ", ".join(f"{key} {counts[key]}" for key in COUNTED))
    warnings = sum((s.warnings for s in segments), collections.Counter())
    for line, count in warnings.most_common():
        print(f"soak: warning ({count}x): {line}")
    rss_ok, rss_text = rss_verdict(segments[0])
    print(f"soak: {rss_text}")
    if not rss_ok:
        problems.append(rss_text)
    for p in problems:
        print(f"soak: FAILED: {p}")
    if problems or a.keep:
        print(f"soak: logs and data kept in {work}")
    else:
        shutil.rmtree(work, ignore_errors=True)
    verdict = "PASS" if not problems else "FAIL"
    print(f"soak: {verdict}: {done} levels (goal {a.levels}), problems {len(problems)} (goal 0)")
    return 0 if not problems else 1


if __name__ == "__main__":
    sys.exit(main())
