#!/usr/bin/env python3
"""Redraws the flow pictures of docs/ from the real pellimor executable, headless, at 540 × 960:

  flow-hud.png        a level in play with the HUD (level label, gauge, restart, Undo, Hint)   ja | en | cn
  flow-level-end.png  a level's end: its last layer under the full gauge, then the complete label
                      (two rows)                                                                 ja | en | cn
  flow-boss.png       the boss level's reward overlay                                           ja | en | cn
  flow-surprise.png   the surprise reward overlay after level 5                                 ja | en | cn
  flow-first-run.png  a first run in the EU (--region DE): load screen | consent dialog | the tutorial
                      level once consent is given (en)

A level is reached by the save a player who finished the levels before it would have (consent settled, test
groups stored), then the built-in player (--autoplay) plays it. A probe run finds when the player finishes
it (its "level … done" line); the picture is then taken at a fixed offset from that moment with
--screenshot-at. Runs are seeded, so the pictures are the same on every machine.

Usage: flow_screenshots.py PELLIMOR_EXE [OUT_DIR] [--only NAME ...] [--keep]
"""
import argparse
import json
import pathlib
import re
import shutil
import sys
import tempfile

TOOLS = pathlib.Path(__file__).resolve().parent
# The sibling modules are imported from the source tree: no bytecode caches are left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS))
import pellimor_runs  # noqa: E402

WINDOW = "540x960"
SEED = 3
LANGS = ("ja", "en", "zh-Hans")
# Automatic resolution off in every run (the remote option, and the test group a settled save holds), so the
# pictures keep the full render size whatever the machine.
RESOLUTION_OFF = "AutoResolutionType_0"
TEST_GROUPS = [""] * 3 + [RESOLUTION_OFF] + [""] * 8
DONE = re.compile(r"autoplay: level \d+/\d+ done: .*?, ([0-9.]+) s$")


class Shots:
    def __init__(self, exe, work):
        self.exe = exe
        self.work = work
        self.count = 0
        self.remote = work / "remote.json"
        self.remote.write_text(json.dumps({"TestGroup3": RESOLUTION_OFF}), encoding="utf-8")

    def folder(self, levels_done=None):
        """A fresh data folder; with `levels_done`, holding the save of a player past that many levels."""
        self.count += 1
        data = self.work / f"data{self.count}"
        if levels_done is not None:
            pellimor_runs.write_save(data, _lastLevelIndex=levels_done, _testGroups=TEST_GROUPS)
        return data

    def run(self, data, *args):
        common = ["--headless", "--data-dir", data, "--seed", SEED, "--window", WINDOW, "--remote-config", self.remote]
        run = pellimor_runs.run(self.exe, common + list(args), cwd=self.work)
        if run.returncode != 0:
            raise RuntimeError("run failed:\n" + run.describe())
        return run

    def shot(self, data, at, *args):
        """The frame at `at` seconds of a run with these arguments, decoded."""
        out = self.work / f"shot{self.count}-{at:.2f}.png"
        self.run(data, "--screenshot", out, "--screenshot-at", f"{at:.3f}", *args)
        if not out.is_file():
            raise RuntimeError(f"no screenshot at {at} s")
        return pellimor_runs.read_png(out)

    def finished_at(self, levels_done, *args):
        """When the built-in player finishes the level after `levels_done` (game seconds), from a probe run."""
        run = self.run(self.folder(levels_done), "--autoplay", 1, *args)
        for line in run.lines:
            m = DONE.search(line)
            if m:
                return float(m.group(1))
        raise RuntimeError("the probe run finished no level:\n" + run.describe())


def hud(s, lang):
    # Level 7 mid-stroke: the first layer painted, the roller half-way up the second.
    end = s.finished_at(6, "--lang", lang, "--region", "JP")
    return s.shot(s.folder(6), end - 1.2, "--autoplay", 1, "--lang", lang, "--region", "JP")


def level_end(s, lang):
    # The last layer painted and its tape falling away under the full gauge; then, once the HUD has faded,
    # the complete label grown in (0.4 s after the save, then 0.35 s).
    end = s.finished_at(6, "--lang", lang, "--region", "JP")
    full = s.shot(s.folder(6), end - 0.2, "--autoplay", 2, "--lang", lang, "--region", "JP")
    label = s.shot(s.folder(6), end + 1.0, "--autoplay", 2, "--lang", lang, "--region", "JP")
    return full, label


def boss(s, lang):
    # Level 16 is a boss level: its reward overlay comes up as it starts (1 s), the paint button after the
    # title, the faint decline button 2 s later (fading in over 1 s).
    return s.shot(s.folder(15), 5.0, "--frames", 320, "--lang", lang, "--region", "JP")


def surprise(s, lang):
    # After level 5 (every fifth level) the surprise overlay follows the complete label (2.25 s after the
    # save); its decline button fades in 3 s later, just before the player taps it.
    end = s.finished_at(4, "--lang", lang, "--region", "JP")
    return s.shot(s.folder(4), end + 5.6, "--autoplay", 2, "--lang", lang, "--region", "JP")


def first_run(s):
    load = s.shot(s.folder(), 0.1, "--frames", 30, "--lang", "en", "--region", "DE")
    consent = s.shot(s.folder(), 2.0, "--frames", 150, "--lang", "en", "--region", "DE")
    # Once the dialog is accepted (the save says so), the tutorial level: its hand points at the first tape.
    accepted = s.folder(0)
    pellimor_runs.write_save(accepted, _gdprAccepted=True, _canSkipGdprCheck=True, _testGroups=TEST_GROUPS)
    tutorial = s.shot(accepted, 2.5, "--frames", 180, "--lang", "en", "--region", "DE")
    return [load, consent, tutorial]


PICTURES = {
    "flow-hud": lambda s: [hud(s, lang) for lang in LANGS],
    "flow-level-end": lambda s: [list(row) for row in zip(*(level_end(s, lang) for lang in LANGS))],
    "flow-boss": lambda s: [boss(s, lang) for lang in LANGS],
    "flow-surprise": lambda s: [surprise(s, lang) for lang in LANGS],
    "flow-first-run": first_run,
}


def main(argv):
    parser = argparse.ArgumentParser(prog="flow_screenshots.py")
    parser.add_argument("exe")
    parser.add_argument("out", nargs="?", default=str(TOOLS.parent / "docs"))
    parser.add_argument("--only", nargs="+", choices=sorted(PICTURES))
    parser.add_argument("--keep", action="store_true", help="keep the runs' folders and single frames")
    args = parser.parse_args(argv)
    work = pathlib.Path(tempfile.mkdtemp(prefix="pellimor-flow-"))
    out = pathlib.Path(args.out)
    status = 0
    try:
        shots = Shots(pathlib.Path(args.exe).resolve(), work)
        for name in args.only or PICTURES:
            try:
                pictures = PICTURES[name](shots)
            except RuntimeError as e:
                print(f"{name}: {e}", file=sys.stderr)
                status = 1
                continue
            width, height, rows = pellimor_runs.sheet(pictures)
            pellimor_runs.write_png(out / f"{name}.png", width, height, rows)
            print(f"wrote {out / (name + '.png')} ({width} x {height})")
    finally:
        if args.keep:
            print(f"runs kept in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
