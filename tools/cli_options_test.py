#!/usr/bin/env python3
"""Runs the pellimor executable headless once per command-line option and checks what each option does to
the run's output and to the files it leaves in its data folder.

Every case gets a fresh temporary folder (its data folder and working directory inside). A run that should
succeed must exit 0, end with the headless end line and log no error besides the missing save file of a
first start. Cases run in parallel; a failure prints the run's command, status and output tail.

Usage: cli_options_test.py PELLIMOR_EXE [--only NAME ...] [--keep] [--jobs N]
Exit status 0 when every case passes, 1 otherwise, 2 for bad arguments.

Index of this file:
[SECTION] Cases
[SECTION] Running
"""
import argparse
import concurrent.futures
import datetime
import json
import os
import pathlib
import re
import shutil
import sys
import tempfile
import traceback

# The sibling modules are imported from the source tree: no bytecode caches are left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pellimor_runs  # noqa: E402
from pellimor_runs import read_png, png_size  # noqa: E402

REPO = pathlib.Path(__file__).resolve().parent.parent
NOW = "2026-03-01T09:30:00"
# A small render target keeps the pixel checks quick.
SMALL = "270x480"
# Error lines the game writes by design: the review request logs its counter step at error level.
DESIGNED_ERRORS = ["CoTryRequestReview IncrementCount"]
# Error lines to let pass (--allow-error), for a known fault under repair elsewhere.
ALLOWED_ERRORS = []
END_LINE = re.compile(r"^\[info\] headless run: (\d+) frames, ([0-9.]+) s game time$")


class CaseFailed(Exception):
    pass


class Ctx:
    """One case's folder, its runs and its checks."""

    def __init__(self, exe, root):
        self.exe = exe
        self.root = root
        self.data = root / "data"
        self.cwd = root / "cwd"
        self.cwd.mkdir()
        self.failures = []
        self.seen = {}
        self.last = None

    def path(self, name):
        return self.root / name

    def run(self, *args, data=None, headless=True):
        """A run with the case's data folder (or `data`); `--headless` unless told otherwise."""
        full = (["--headless"] if headless else []) + ["--data-dir", str(data or self.data)] + [str(a) for a in args]
        self.last = pellimor_runs.run(self.exe, full, cwd=self.cwd)
        return self.last

    def raw(self, *args):
        """A run with exactly these arguments."""
        self.last = pellimor_runs.run(self.exe, [str(a) for a in args], cwd=self.cwd)
        return self.last

    def check(self, condition, message, run=None):
        if not condition:
            # The same finding in several runs of a case is shown once, with its first run.
            if message in self.seen:
                self.seen[message] += 1
            else:
                self.seen[message] = 1
                r = run or self.last
                self.failures.append(message + ("\n" + r.describe() if r else ""))
        return condition

    def require(self, condition, message, run=None):
        if not self.check(condition, message, run):
            raise CaseFailed()

    def ok(self, run, allow=()):
        """The run ended normally: status 0, the end line last, no error lines but a first start's missing save
        (and those holding a text of `allow`)."""
        self.require(run.returncode == 0, f"status {run.returncode}, expected 0", run)
        ends = [line for line in run.lines if END_LINE.match(line)]
        self.check(len(ends) == 1 and run.lines[-1] == ends[0], "the headless end line is not the last line", run)
        bad = [
            line
            for line in run.lines
            if line.startswith(("[error]", "[exception]"))
            and not first_start_line(line)
            and not any(text in line for text in DESIGNED_ERRORS + ALLOWED_ERRORS + list(allow))
        ]
        self.check(not bad, "error lines: " + " | ".join(bad[:5]), run)
        return run

    def end_line(self, run):
        for line in run.lines:
            m = END_LINE.match(line)
            if m:
                return int(m.group(1)), float(m.group(2))
        return None


def first_start_line(line):
    """The exception a first start logs for its missing save file (the record starts fresh)."""
    return line.startswith("[exception] cannot read") and "savedata.bin" in line and "No such file" in line


def ab_lines(run):
    """The last "A/B Test" decision of each option, by option."""
    out = {}
    for line in run.lines:
        m = re.match(r"^\[info\] A/B Test : (\w+) : (.*)$", line)
        if m:
            out[m.group(1)] = m.group(2)
    return out


# [SECTION] Cases: each is a function of a Ctx, registered under its name.
CASES = {}


def case(fn):
    CASES[fn.__name__] = fn
    return fn


@case
def data_dir(c):
    # A folder that does not exist yet is made; the run writes there and nowhere else.
    nested = c.root / "new" / "folder"
    run = c.ok(c.run("--frames", 60, "--region", "JP", data=nested))
    for name in ("savedata.bin", "analytics/events.jsonl", "attribution.jsonl"):
        c.check((nested / name).is_file(), f"{name} missing from the data folder", run)
    c.check(not any(c.cwd.iterdir()), f"files in the working directory: {sorted(p.name for p in c.cwd.iterdir())}", run)
    opened = pellimor_runs.events(nested, "app_open")
    c.check(len(opened) == 1, f"{len(opened)} app_open events, expected 1", run)
    # The save the run wrote is one the game reads back: a second start is no first start.
    second = c.ok(c.run("--frames", 30, "--region", "JP", data=nested))
    c.check(not any(first_start_line(line) for line in second.lines), "the second start found no save", second)
    c.check(not list(nested.glob("savedata.bin.corrupt*")), "the save was rejected", second)
    stray = pellimor_runs.stray_files(nested)
    c.check(not stray, f"files left in the data folder: {stray}", second)


@case
def assets(c):
    # The packaged resources are read from the folder given: the real one plays, an empty one is reported.
    c.ok(c.run("--frames", 30, "--region", "JP", "--assets", REPO / "assets"))
    empty = c.path("empty-assets")
    empty.mkdir()
    run = c.run("--frames", 30, "--region", "JP", "--assets", empty, data=c.path("data2"))
    c.check(run.returncode in (0, 1), f"status {run.returncode} with an empty assets folder", run)
    c.check(any(line.startswith("[error]") for line in run.lines), "an empty assets folder logs no error", run)


@case
def window_and_screenshot(c):
    # Headless the picture has the render size: --window when given, else the portrait default.
    small = c.path("small.png")
    run = c.ok(c.run("--frames", 30, "--region", "JP", "--window", SMALL, "--screenshot", small))
    c.require(small.is_file(), "no screenshot written", run)
    c.check(png_size(small) == (270, 480), f"screenshot {png_size(small)}, expected (270, 480)", run)
    c.check(run.has(f"screenshot saved: {small}"), "no 'screenshot saved' line", run)
    default = c.path("default.png")
    run = c.ok(c.run("--frames", 2, "--region", "JP", "--screenshot", default))
    c.check(png_size(default) == (1080, 1920), f"screenshot {png_size(default)}, expected (1080, 1920)", run)


@case
def screenshot_at(c):
    # --screenshot-at picks the frame: the load screen at the start, the level once it has slid in; the run
    # itself still lasts its --frames.
    early, late = c.path("early.png"), c.path("late.png")
    pellimor_runs.write_save(c.data, _lastLevelIndex=2)
    a = c.ok(c.run("--frames", 240, "--window", SMALL, "--screenshot", early, "--screenshot-at", 0))
    b = c.ok(c.run("--frames", 240, "--window", SMALL, "--screenshot", late, "--screenshot-at", 3))
    c.check(c.end_line(a) == (240, 4.0), f"end line {c.end_line(a)}, expected 240 frames, 4 s", a)
    c.require(early.is_file() and late.is_file(), "a screenshot is missing", b)
    c.check(early.read_bytes() != late.read_bytes(), "the frames at 0 s and 3 s are the same picture", b)
    # A moment the run never reaches is a failure, not a silent success.
    never = c.path("never.png")
    run = c.run("--frames", 60, "--window", SMALL, "--screenshot", never, "--screenshot-at", 5)
    c.check(run.returncode == 1 and any(line.startswith("[error]") for line in run.lines) and not never.exists(),
            "a screenshot past the run's end is not reported as a failure", run)


@case
def frames_and_seconds(c):
    for args, expected in ((["--frames", 45], (45, 0.75)), (["--seconds", 1.5], (90, 1.5))):
        run = c.ok(c.run(*args, "--region", "JP"))
        c.check(c.end_line(run) == expected, f"{args}: end line {c.end_line(run)}, expected {expected}", run)


# Locale → the text table it picks; the region stays the same so only the language changes.
LANGS = (("ja", "ja"), ("en_US", "en"), ("zh_TW", "en"), ("zh-Hans", "cn"), ("zh_CN", "cn"), ("zh", "cn"))


@case
def lang(c):
    # From level 3 on the HUD shows the localised Undo and Hint buttons: the same table draws the same
    # picture, another table another one.
    shots = {}
    for code, table in LANGS:
        data = c.path(f"data-{code}")
        pellimor_runs.write_save(data, _lastLevelIndex=2)
        shot = c.path(f"{code}.png")
        c.ok(c.run("--frames", 150, "--seed", 1, "--region", "JP", "--lang", code, "--window", SMALL,
                   "--screenshot", shot, data=data))
        if shot.is_file():
            shots.setdefault(table, []).append((code, read_png(shot).rows))
    c.require(set(shots) == {"ja", "en", "cn"}, f"screenshots by table: {sorted(shots)}")
    for table, pictures in shots.items():
        for code, rows in pictures[1:]:
            c.check(rows == pictures[0][1], f"--lang {code} and --lang {pictures[0][0]} draw different pictures")
    for a, b in (("ja", "en"), ("en", "cn"), ("ja", "cn")):
        c.check(shots[a][0][1] != shots[b][0][1], f"the {a} and {b} tables draw the same picture")


@case
def region_consent(c):
    # EU: the ad SDK says consent applies and the dialog waits for the player (nothing settled yet); US: it
    # does not apply and the save records that the check can be skipped; offline: no answer, nothing recorded.
    cases = (
        ("DE", [], "Applies", (False, False)),
        ("US", [], "DoesNotApply", (False, True)),
        ("DE", ["--offline"], "Unknown", (False, False)),
    )
    for region, extra, state, flags in cases:
        data = c.path(f"data-{region}{'-offline' if extra else ''}")
        shot = c.path(f"{region}{'-offline' if extra else ''}.png")
        run = c.ok(c.run("--frames", 180, "--seed", 1, "--region", region, *extra, "--window", SMALL,
                         "--screenshot", shot, data=data))
        label = f"--region {region} {' '.join(extra)}"
        c.check(run.has(f"MaxSdkBase.ConsentDialogState= {state}"), f"{label}: consent is not {state}", run)
        # A boot still waiting on the dialog has saved nothing yet: the fresh record's flags.
        saved = pellimor_runs.read_save(data) if (data / "savedata.bin").exists() else pellimor_runs.SETTLED_RECORD
        got = (saved["_gdprAccepted"], saved["_canSkipGdprCheck"] and (data / "savedata.bin").exists())
        c.check(got == flags, f"{label}: (_gdprAccepted, _canSkipGdprCheck) {got}, expected {flags}", run)
        c.check(not pellimor_runs.events(data, "gdpr_accept"), f"{label}: gdpr_accept sent without a tap", run)
    # The dialog's black screen hides the game behind it: the EU picture is darker than the US one.
    de, us = read_png(c.path("DE.png")).mean_rgb(), read_png(c.path("US.png")).mean_rgb()
    c.check(de < us - 40, f"no consent dialog over the game in DE (mean {de:.0f} vs {us:.0f} in US)")


REMOTE = {
    "TestGroup1": "UsageLimitType_2",
    "TestGroup2": "Interstitial_A30-5",
    "TestGroup5": "UndoPaint_off",
    "TestGroup3": "UndoPaint_on",
    "Unrelated": "x",
}


@case
def remote_config(c):
    # The TestGroup keys fill the twelve slots once per install; the options follow them and the slots go
    # out as user properties. A later start with other remote values keeps the first slots.
    source = c.path("remote.json")
    source.write_text(json.dumps(REMOTE), encoding="utf-8")
    run = c.ok(c.run("--frames", 120, "--region", "JP", "--remote-config", source))
    ab = ab_lines(run)
    expected = {
        "UsageLimitType": "2 -> 2",
        "Interstitial": "A30-5 -> A 30 5",
        "UndoPaint": "off -> False",
        "AutoResolutionType": " -> 1",
    }
    for option, decision in expected.items():
        c.check(ab.get(option) == decision, f"A/B Test {option}: {ab.get(option)!r}, expected {decision!r}", run)
    slots = [""] * 12
    for key, value in REMOTE.items():
        if key.startswith("TestGroup"):
            slots[int(key[len("TestGroup") :])] = value
    saved = pellimor_runs.read_save(c.data)["_testGroups"]
    c.check(saved == slots, f"the save's test groups {saved} differ from the remote slots", run)
    sent = {e["user_property"]: e["value"] for e in pellimor_runs.events(c.data) if "user_property" in e}
    c.check(sent.get("test_group_1") == "UsageLimitType_2", f"test_group_1 sent as {sent.get('test_group_1')!r}", run)

    source.write_text(json.dumps({"TestGroup1": "UsageLimitType_1"}), encoding="utf-8")
    again = c.ok(c.run("--frames", 120, "--region", "JP", "--remote-config", source))
    c.check(ab_lines(again).get("UsageLimitType") == "2 -> 2", "the second start did not keep its slots", again)
    c.check(pellimor_runs.read_save(c.data)["_testGroups"] == slots, "the second start changed the stored slots", again)


@case
def offline(c):
    # Offline the remote values never arrive: every slot is stored empty and the ads cannot load.
    source = c.path("remote.json")
    source.write_text(json.dumps(REMOTE), encoding="utf-8")
    run = c.ok(c.run("--frames", 120, "--region", "JP", "--offline", "--remote-config", source))
    c.check(run.has("status=Failure"), "the remote fetch did not fail", run)
    c.check(ab_lines(run).get("UsageLimitType") == " -> 0", "an offline start took a remote slot", run)
    c.check(pellimor_runs.read_save(c.data)["_testGroups"] == [""] * 12, "offline slots are not all empty", run)
    c.check(run.has("failed to load (offline"), "an ad loaded offline", run)


def fetched_at(run):
    for line in run.lines:
        m = re.search(r"FirebaseRemoteConfig Fetched: time=([0-9.]+)", line)
        if m:
            return float(m.group(1))
    return None


@case
def remote_config_latency(c):
    # The fetch answers after the latency (default 0.5 s) of game time, never before.
    source = c.path("remote.json")
    source.write_text(json.dumps(REMOTE), encoding="utf-8")
    for latency, low, high in ((None, 0.5, 1.0), (0, 0.0, 0.3), (2.5, 2.5, 3.0)):
        extra = [] if latency is None else ["--remote-config-latency", latency]
        data = c.path(f"data-{latency}")
        run = c.ok(c.run("--frames", 240, "--region", "JP", "--remote-config", source, *extra, data=data))
        at = fetched_at(run)
        in_time = at is not None and low - 1e-6 <= at <= high
        c.check(in_time, f"latency {latency}: fetched at {at}, expected {low}..{high}", run)


@case
def now(c):
    # Events carry the wall clock from --now on, moving with game time.
    c.ok(c.run("--frames", 120, "--region", "JP", "--now", NOW))
    start = datetime.datetime.fromisoformat(NOW)
    lines = pellimor_runs.events(c.data)
    c.require(lines, "no events")
    for e in lines:
        at = datetime.datetime.fromisoformat(e["at"])
        offset = (at - start).total_seconds()
        c.check(0 <= offset <= e["t"] + 1, f"event at {e['at']} with t={e['t']} does not follow --now {NOW}")


@case
def seed(c):
    # The same seed plays the same run (lines, events, picture); other seeds shuffle the placements of a
    # three-mask level (one of six orders each, so among four other seeds one differs).
    shot = c.path("shot.png")

    def one(value):
        shutil.rmtree(c.data, ignore_errors=True)
        pellimor_runs.write_save(c.data, _lastLevelIndex=16)
        run = c.ok(c.run("--frames", 150, "--seed", value, "--now", NOW, "--region", "JP", "--ads-fill", 0.5,
                         "--window", SMALL, "--screenshot", shot))
        return run, (c.data / "analytics" / "events.jsonl").read_bytes(), read_png(shot).rows

    a, b = one(7), one(7)
    c.check(a[0].stdout == b[0].stdout, "two runs with seed 7 print different lines", b[0])
    c.check(a[1] == b[1], "two runs with seed 7 write different events")
    c.check(a[2] == b[2], "two runs with seed 7 draw different pictures")
    others = [one(value)[2] for value in (8, 9, 10, 11)]
    c.check(any(rows != a[2] for rows in others), "seeds 7 to 11 all lay the level out the same")


@case
def ads(c):
    # Fill 0: every load fails with no fill and is tried again 3 s later; latency: nothing fills before it.
    run = c.ok(c.run("--frames", 300, "--region", "JP", "--ads-fill", 0, data=c.path("nofill")))
    c.check(run.has("failed to load (no fill"), "--ads-fill 0 did not fail a load", run)
    c.check(not run.has(" filled"), "--ads-fill 0 filled an ad", run)
    loads = [line for line in run.lines if "HouseAds: load Interstitial" in line]
    c.check(len(loads) >= 2, f"{len(loads)} interstitial loads in 5 s with no fill, expected a retry", run)
    early = c.ok(c.run("--frames", 60, "--region", "JP", "--ads-latency", 3, "--ads-fill", 1, data=c.path("slow1")))
    c.check(not early.has(" filled"), "an ad filled before its 3 s latency", early)
    late = c.ok(c.run("--frames", 300, "--region", "JP", "--ads-latency", 3, "--ads-fill", 1, data=c.path("slow2")))
    c.check(late.has("Interstitial") and late.has(" filled"), "no ad filled after its latency", late)


@case
def ads_in_play(c):
    # After levels 4 and 5 an interstitial follows the level: watched to its end with fill 1 (an ad_complete
    # event each), none with fill 0.
    for fill, expected in ((1, ["Interstitial", "Interstitial"]), (0, [])):
        data = c.path(f"data-{fill}")
        pellimor_runs.write_save(data, _lastLevelIndex=3)
        run = c.run("--autoplay", 2, "--seed", 1, "--region", "JP", "--ads-latency", 0.2, "--ads-fill", fill, data=data)
        # Without fill the show request is refused, and says so.
        c.ok(run, allow=("AdManager.ShowInterstitial: NotLoaded",) if fill == 0 else ())
        got = [e["params"].get("placement") for e in pellimor_runs.events(data, "ad_complete")]
        c.check(got == expected, f"--ads-fill {fill}: ad_complete placements {got}, expected {expected}", run)


@case
def notification_intent(c):
    # The launch intent is reported once; without the option there is none.
    for args, expected in ((("--notification-intent", 3), 1), ((), 0)):
        run = c.ok(c.run("--frames", 30, "--region", "JP", *args, data=c.path(f"data-{expected}")))
        lines = [line for line in run.lines if "opened from the notification" in line]
        want = ["[info] Notifications: the app was opened from the notification with intent data '3'"] * expected
        c.check(lines == want, f"{list(args)}: launch intent lines {lines}, expected {want}", run)
        warned = [line for line in run.starting("[warning]") if "Notification" in line or "--notification" in line]
        c.check(not warned, f"{list(args)}: warnings {warned}", run)


def text_table(code):
    """The text table assets/Localization/<code>.txt as a dict (key and text lines in pairs)."""
    lines = (REPO / "assets" / "Localization" / f"{code}.txt").read_text(encoding="utf-8").splitlines()
    return {lines[i]: lines[i + 1].replace("\\n", "\n") for i in range(0, len(lines) - 1, 2)}


# The run's language, and the text table its reminders come from.
NOTIFICATION_LANGUAGES = (("ja_JP", "ja", ("--autoplay", 2)), ("en_US", "en", ("--frames", 30)),
                          ("zh_CN", "cn", ("--frames", 30)))


@case
def notifications_scheduled(c):
    # A first start in the morning schedules the week ahead: eight evening reminders in the run's language, one
    # a day from today, each at 21:00 and one common second, written as plain UTF-8.
    start = datetime.datetime.fromisoformat(NOW)
    for lang, code, length in NOTIFICATION_LANGUAGES:
        data = c.path(f"data-{code}")
        run = c.ok(c.run(*length, "--seed", 1, "--region", "JP", "--lang", lang, "--now", NOW, data=data))
        path = data / "notifications.json"
        if not c.check(path.is_file(), f"{lang}: no notifications.json", run):
            continue
        raw = path.read_text(encoding="utf-8")
        c.check("\\u" not in raw and raw.startswith('{\n  "channels": ['), f"{lang}: not indented plain UTF-8", run)
        schedule = json.loads(raw)
        c.check(schedule["channels"] == [{"id": "default", "name": "Pellimor Channel",
                                          "description": "Generic notifications", "importance": 4}],
                f"{lang}: channels {schedule['channels']}", run)
        table = text_table(code)
        got = schedule["scheduled"]
        c.check(len(got) == 8, f"{lang}: {len(got)} reminders, expected 8", run)
        times = [datetime.datetime.fromisoformat(n["fireTime"]) for n in got]
        dates = [(start.date() + datetime.timedelta(days=i)).isoformat() for i in range(8)]
        c.check([t.date().isoformat() for t in times] == dates, f"{lang}: dates {[n['fireTime'] for n in got]}", run)
        clocks = {(t.hour, t.minute, t.second) for t in times}
        c.check(len(clocks) == 1 and times[0].hour == 21 and times[0].minute == 0,
                f"{lang}: fire times {[n['fireTime'] for n in got]} are not one common 21:00:ss", run)
        for n in got:
            key = n["intentData"]
            c.check(n["title"] == table.get(f"notification_title_{key}") and
                    n["text"] == table.get(f"notification_body_{key}"),
                    f"{lang}: reminder {key} is not in the run's language: {n['title']!r}", run)
            c.check((n["channel"], n["smallIcon"], n["largeIcon"]) ==
                    ("default", "cq_notification_icon", "cq_notification_icon_large"), f"{lang}: {n}", run)
        ids = [int(n["intentData"]) for n in got]
        c.check(all(b == a % 8 + 1 for a, b in zip(ids, ids[1:])), f"{lang}: messages out of order {ids}", run)


# The player's summary: levels played and the save's level index at the end, then its counts.
AUTOPLAY_SUMMARY = re.compile(r"^\[info\] autoplay: (\d+) levels?, last level index (\d+), ")


@case
def autoplay(c):
    # The built-in player clears two levels from a fresh folder, accepting the consent dialog, and exits.
    run = c.ok(c.run("--autoplay", 2, "--seed", 1, "--region", "DE"))
    saved = pellimor_runs.read_save(c.data)
    c.check(saved["_lastLevelIndex"] == 2, f"_lastLevelIndex {saved['_lastLevelIndex']} after --autoplay 2", run)
    c.check(saved["_gdprAccepted"] and saved["_canSkipGdprCheck"], "the consent dialog was not accepted", run)
    c.check(len(pellimor_runs.events(c.data, "gdpr_accept")) == 1, "no gdpr_accept event", run)
    ends = [e["params"]["index"] for e in pellimor_runs.events(c.data, "level_end")]
    c.check(ends == [0, 1], f"level_end indexes {ends}, expected [0, 1]", run)
    stray = pellimor_runs.stray_files(c.data)
    c.check(not stray, f"files left in the data folder: {stray}", run)
    summary = AUTOPLAY_SUMMARY.match(run.lines[-2]) if len(run.lines) > 1 else None
    c.check(summary and summary.groups() == ("2", "2"), "the line before the end line is no summary of 2 levels", run)


@case
def bot_choice(c):
    # Level 16 is a boss level. Accept: the player watches the rewarded ad to its end and plays the level;
    # decline: the level is skipped (counted as done in the save) and no rewarded ad plays.
    for choice, boss_ads, ended in (("accept", ["BossReward"], [15]), ("decline", [], [])):
        data = c.path(f"data-{choice}")
        pellimor_runs.write_save(data, _lastLevelIndex=15)
        run = c.ok(c.run("--autoplay", 1, "--seed", 1, "--region", "JP", "--ads-latency", 0.2, "--bot-choice", choice,
                         data=data))
        label = f"--bot-choice {choice}"
        saved = pellimor_runs.read_save(data)["_lastLevelIndex"]
        c.check(saved == 16, f"{label}: _lastLevelIndex {saved}, expected 16", run)
        completed = [e["params"].get("placement") for e in pellimor_runs.events(data, "ad_complete")]
        rewarded = [p for p in completed if p != "Interstitial"]
        c.check(rewarded == boss_ads, f"{label}: rewarded ads {rewarded}, expected {boss_ads}", run)
        indexes = [e["params"]["index"] for e in pellimor_runs.events(data, "level_end")]
        c.check(indexes == ended, f"{label}: level_end indexes {indexes}, expected {ended}", run)


@case
def skin_menu(c):
    # Accepting, twenty levels from a fresh folder: the player leaves a surprise skin locked, unlocks it in the
    # skin menu through its rewarded ad watched to the end, and ends wearing it. Without fill, or offline, the
    # menu's locked slot stays greyed: the player closes the menu and still finishes.
    run = c.ok(c.run("--autoplay", 20, "--bot-choice", "accept", "--seed", 1))
    completed = [e["params"].get("placement") for e in pellimor_runs.events(c.data, "ad_complete")]
    c.check("SkinPageClothingReward" in completed, f"no skin unlocked through its ad: {completed}", run)
    states = pellimor_runs.read_save(c.data)["_skinStates"]
    worn = [i for i, s in enumerate(states) if s == 1]
    unlocked = [line for line in run.lines if "unlocked in the skin menu and worn" in line]
    c.check(len(worn) == 1 and unlocked and f"skin {worn[0]} unlocked" in unlocked[-1],
            f"the worn skin {worn} is not the last one unlocked in the menu: {unlocked}", run)
    for extra in (["--ads-fill", 0], ["--offline"]):
        data = c.path("data" + extra[0])
        # No fill or no network: the interstitials the pacing asks for are not loaded, which the ad controller
        # logs as errors.
        run = c.ok(c.run("--autoplay", 8, "--bot-choice", "accept", "--seed", 1, *extra, data=data),
                   allow=("ShowInterstitial",))
        saved = pellimor_runs.read_save(data)
        c.check(saved["_lastLevelIndex"] == 8, f"{extra}: _lastLevelIndex {saved['_lastLevelIndex']}", run)
        c.check(saved["_skinStates"][1] == 3, f"{extra}: skin 1 is {saved['_skinStates'][1]}, not locked", run)
        c.check(any("closing the skin menu" in line for line in run.lines),
                f"{extra}: the menu with its greyed slot was not closed", run)


# Bad arguments: status 2, "pellimor: <message>" and the usage line on stderr, nothing on stdout, no files.
BAD_ARGUMENTS = (
    ["--bogus"],
    ["level3"],
    ["--frames"],
    ["--frames", "abc"],
    ["--frames", "0"],
    ["--frames", "10", "--seconds", "1"],
    ["--frames", "10", "--frames", "20"],
    ["--seconds", "-1"],
    ["--screenshot-at", "1"],
    ["--bot-choice", "maybe"],
    ["--autoplay", "0"],
    ["--ads-fill", "1.5"],
    ["--ads-latency", "nan"],
    ["--remote-config-latency", "-0.5"],
    ["--now", "2026-02-30T09:00:00"],
    ["--now", "2026-03-01 09:00:00"],
    ["--window", "0x960"],
    ["--region", "D"],
    ["--seed", "-1"],
    ["--data-dir", "--offline"],
)


@case
def bad_arguments(c):
    for args in BAD_ARGUMENTS:
        run = c.raw("--headless", *args, "--data-dir", c.data)
        label = " ".join(args)
        if not c.check(run.returncode == 2, f"{label}: status {run.returncode}, expected 2", run):
            continue
        err = run.stderr.splitlines()
        c.check(len(err) == 2 and err[0].startswith("pellimor: ") and err[1].startswith("usage: pellimor "),
                f"{label}: stderr is not a message and the usage line: {run.stderr!r}", run)
        c.check(run.stdout == "", f"{label}: wrote to stdout", run)
        c.check(not c.data.exists(), f"{label}: created the data folder", run)


@case
def help_lists_every_option(c):
    run = c.raw("--help")
    c.require(run.returncode == 0, f"--help: status {run.returncode}", run)
    usage = run.stdout.splitlines()[0]
    options = sorted(set(re.findall(r"--[a-z-]+", usage)))
    documented = ["--ads-fill", "--ads-latency", "--assets", "--autoplay", "--bot-choice", "--data-dir", "--frames",
                  "--headless", "--lang", "--notification-intent", "--now", "--offline", "--region",
                  "--remote-config", "--remote-config-latency", "--screenshot", "--screenshot-at", "--seconds",
                  "--seed", "--window"]
    for option in documented:
        c.check(option in options, f"{option} missing from the usage line", run)
        c.check(re.search(rf"^\s+{re.escape(option)}\b", run.stdout, re.M), f"{option} has no help line", run)


# [SECTION] Running


def run_case(exe, name, keep):
    root = pathlib.Path(tempfile.mkdtemp(prefix=f"pellimor-cli-{name}-"))
    ctx = Ctx(exe, root)
    try:
        CASES[name](ctx)
    except CaseFailed:
        pass
    except Exception:
        ctx.failures.append("the check itself failed:\n" + traceback.format_exc())
    finally:
        if not keep and not ctx.failures:
            shutil.rmtree(root, ignore_errors=True)
    return name, ctx.failures, root


def main(argv):
    parser = argparse.ArgumentParser(prog="cli_options_test.py")
    parser.add_argument("exe")
    parser.add_argument("--only", nargs="+", choices=sorted(CASES))
    parser.add_argument("--keep", action="store_true", help="keep every case's folder")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument(
        "--allow-error", action="append", default=[], metavar="TEXT", help="let error lines with TEXT pass"
    )
    args = parser.parse_args(argv)
    ALLOWED_ERRORS.extend(args.allow_error)
    args.exe = str(pathlib.Path(args.exe).resolve())
    names = args.only or list(CASES)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for name, failures, root in pool.map(lambda n: run_case(args.exe, n, args.keep), names):
            if failures:
                failed += 1
                print(f"FAIL {name} ({root})")
                for f in failures:
                    print("  " + f.replace("\n", "\n    "))
            else:
                print(f"ok   {name}")
    print(f"{len(names) - failed} of {len(names)} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
