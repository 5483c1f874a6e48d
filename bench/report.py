#!/usr/bin/env python3
"""Writes the performance report (markdown) from one run of bench/run.sh: its console log, the JSON results
of the Google Benchmark programs, and the sizes of the build's executable, resources and package.

usage: report.py BUILD JSON_DIR RAW_LOG OUT.md
"""
import glob
import json
import os
import platform
import re
import subprocess
import sys
import tempfile


def sh(*args):
    try:
        return subprocess.run(args, capture_output=True, text=True, timeout=60).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return ""


def benchmarks(json_dir):
    """name (without the /manual_time suffix) -> the benchmark's JSON entry."""
    found = {}
    for path in sorted(glob.glob(os.path.join(json_dir, "*.json"))):
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        for entry in data.get("benchmarks", []):
            if entry.get("run_type") == "aggregate":
                continue
            found[entry["name"].split("/")[0]] = entry
    return found


def du_mb(path):
    total = 0
    for folder, _, files in os.walk(path):
        for name in files:
            total += os.path.getsize(os.path.join(folder, name))
    return total / 2**20


def machine():
    cpu = next((line.split(":", 1)[1].strip() for line in sh("lscpu").splitlines()
                if line.startswith("Model name")), platform.processor())
    mem = next((int(line.split()[1]) / 2**20 for line in open("/proc/meminfo") if line.startswith("MemTotal")), 0)
    os_name = next((line.split("=", 1)[1].strip().strip('"') for line in open("/etc/os-release")
                    if line.startswith("PRETTY_NAME")), platform.system())
    return cpu, os.cpu_count(), mem, os_name


def gl_renderer(build):
    """The GL driver as the game reports it on a drawn headless frame."""
    with tempfile.TemporaryDirectory() as tmp:
        out = subprocess.run([os.path.join(build, "app", "pellimor"), "--headless", "--frames", "1", "--data-dir",
                              os.path.join(tmp, "d"), "--screenshot", os.path.join(tmp, "s.png")],
                             capture_output=True, text=True, timeout=60)
    m = re.search(r"Graphics: (.*)", out.stdout + out.stderr)
    return m.group(1).strip() if m else "unknown"


class Report:
    def __init__(self):
        self.rows = []
        self.missed = []

    def add(self, figure, value, goal="", met=None):
        verdict = "" if met is None else ("MET" if met else "**NOT MET**")
        if met is False:
            self.missed.append(figure)
        self.rows.append(f"| {figure} | {value} | {goal or 'reported, no goal'} | {verdict} |")


def main():
    build, json_dir, raw_log, out = sys.argv[1:5]
    log = open(raw_log, encoding="utf-8", errors="replace").read()
    bm = benchmarks(json_dir)
    r = Report()

    def counter(bench, key):
        entry = bm.get(bench)
        return None if entry is None or key not in entry else float(entry[key])

    def bench_row(figure, bench, key, unit, goal=None, fmt="{:.3f}", extra=""):
        v = counter(bench, key)
        if v is None:
            r.add(figure, f"missing ({bench} did not report {key})", f"<= {goal} {unit}" if goal else "", False)
            return
        text = fmt.format(v) + (f" {unit}" if unit else "") + extra
        r.add(figure, text, f"<= {goal} {unit}".rstrip() if goal is not None else "",
              None if goal is None else v <= goal)

    # Start-up.
    m = re.search(r"startup, fresh data folder: ([\d.]+) s \(median of (\d+)\)", log)
    w = re.search(r"startup, warm data folder:\s+([\d.]+) s", log)
    b = re.search(r"bare engine start \(empty scene, one frame\): ([\d.]+) s; game / engine: fresh ([\d.]+)x, "
                  r"warm ([\d.]+)x", log)
    if m:
        r.add(f"cold start to first frame, headless, fresh data folder (median of {m.group(2)})",
              f"{float(m.group(1)):.3f} s" + (f" ({b.group(2)}x the bare engine)" if b else ""), "<= 0.5 s",
              float(m.group(1)) <= 0.5)
    else:
        r.add("cold start, headless", "missing (startup.sh printed nothing)", "<= 0.5 s", False)
    if w:
        r.add("cold start to first frame, headless, warm data folder", f"{float(w.group(1)):.3f} s" +
              (f" ({b.group(3)}x the bare engine)" if b else ""), "<= 0.5 s", float(w.group(1)) <= 0.5)
    if b:
        r.add("bare engine start, headless (empty scene, one frame)", f"{float(b.group(1)):.3f} s")
    mw = re.search(r"window startup, fresh data folder: ([\d.]+) s \(median of (\d+)\)", log)
    bw = re.search(r"bare engine start in a window \(empty scene, one frame\): ([\d.]+) s; game / engine: "
                   r"([\d.]+)x", log)
    if mw:
        r.add(f"cold start to first frame presented, window 540 × 960 under Xvfb (median of {mw.group(2)})",
              f"{float(mw.group(1)):.3f} s" + (f" ({bw.group(2)}x the bare engine)" if bw else ""),
              "<= 0.5 s", float(mw.group(1)) <= 0.5)
        if bw:
            r.add("bare engine start in the same window (empty scene, one frame)", f"{float(bw.group(1)):.3f} s")
    else:
        skipped = re.search(r"window startup: skipped.*", log)
        r.add("cold start in a window", skipped.group(0) if skipped else "not measured (window_startup.sh failed)")

    # A level's build and the level-change frame.
    bench_row("level build, steady state (Prepare through Init, 4-layer levels; median)", "BM_LevelBuild",
              "median_ms", "ms", 2.0)
    bench_row("level build, steady state, 99th percentile", "BM_LevelBuild", "p99_ms", "ms", 2.0)
    bench_row("level change with the HUD (manager's Prepare; median)", "BM_PlayTransition", "median_ms", "ms", 2.0)
    bench_row("first build of the session (records and masks read and decoded)", "BM_LevelBuildFirst",
              "first_ms", "ms")
    a = re.search(r"\(a\) level-end frame.*?median ([\d.]+) ms, worst ([\d.]+) ms", log)
    if a:
        r.add("level-end frame preparing the next level, in the real flow (worst of 20; CPU)",
              f"{float(a.group(2)):.3f} ms (median {float(a.group(1)):.3f} ms)", "<= 2 ms", float(a.group(2)) <= 2.0)

    # A frame of a level being played.
    bench_row("full level frame, CPU (engine update + draw lists; stroke held, particles on; median)",
              "BM_PlayFrameMidStroke", "median_ms", "ms", 1.0)
    bench_row("full level frame, CPU, 99th percentile", "BM_PlayFrameMidStroke", "p99_ms", "ms")
    bench_row("full level frame over the engine's empty frame", "BM_PlayFrameMidStroke", "ratio_to_empty", "",
              fmt="{:.1f}x")
    bench_row("draw lists of every camera and the UI (level at rest)", "BM_LevelDrawList", "real_time", "us",
              200.0, fmt="{:.1f}")

    # What the GPU is given.
    bench_row("draw calls per frame, level at rest", "BM_LevelFrame", "draws", "", 60, fmt="{:.0f}")
    bench_row("draw calls, the frame of a level's build", "BM_LevelFrame", "build_draws", "", 60, fmt="{:.0f}")
    bench_row("shaded pixels per frame as a multiple of the screen (overdraw), level at rest", "BM_LevelFrame",
              "overdraw", "x", 3.0, fmt="{:.2f}")
    bench_row("the same, only samples passing the depth test (an early-z GPU)", "BM_LevelFrame",
              "overdraw_depth", "x", fmt="{:.2f}")
    bench_row("overdraw, the frame of a level's build", "BM_LevelFrame", "build_overdraw", "x", 3.0, fmt="{:.2f}")

    # Memory.
    for tag, label, goal in (("(b)", "headless", 100), ("(c)", "frames drawn (EGL, llvmpipe)", 150)):
        mm = re.search(re.escape(tag) + r" (\d+) levels.*?max ([\d.]+) MB, max growth after level 10 ([+\-\d.]+) MB"
                       r".*?(NOT MET|MET)", log)
        if mm:
            # bench_flow's own verdict: the peak and flat (no level end after the 10th more than 5 MB above it).
            r.add(f"peak RSS over {mm.group(1)} levels, {label}",
                  f"{float(mm.group(2)):.1f} MB (growth after level 10: {mm.group(3)} MB)",
                  f"<= {goal} MB, and within 5 MB of level 10's after it", mm.group(4) == "MET")
        else:
            r.add(f"peak RSS, {label}", "missing (bench_flow printed nothing)", f"<= {goal} MB", False)

    # Sizes.
    exe = os.path.join(build, "app", "pellimor")
    if os.path.exists(exe):
        with tempfile.TemporaryDirectory() as tmp:
            stripped = os.path.join(tmp, "pellimor")
            sh("strip", "-o", stripped, exe)
            size = os.path.getsize(stripped) / 2**20 if os.path.exists(stripped) else 0
        r.add("executable size (stripped, as packaged)", f"{size:.1f} MB (unstripped {os.path.getsize(exe) / 2**20:.1f} MB)")
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    r.add("resources: assets/ (levels, masks, sounds, shaders, texts)", f"{du_mb(src):.1f} MB")
    r.add("resources: generated (fonts, build version)", f"{du_mb(os.path.join(build, 'assets')):.1f} MB")
    debs = sorted(glob.glob(os.path.join(build, "package", "pellimor_*.deb")))
    if debs:
        r.add(f"Debian package {os.path.basename(debs[-1])}", f"{os.path.getsize(debs[-1]) / 2**20:.1f} MB")

    cpu, cores, mem, os_name = machine()
    commit = sh("git", "-C", os.path.dirname(os.path.abspath(__file__)), "rev-parse", "--short", "HEAD") or "unknown"
    lines = [
        "# Performance report",
        "",
        f"Machine: {cpu}, {cores} threads, {mem:.0f} GB RAM; {os_name}; GL: {gl_renderer(build)}. "
        f"Build: {os.path.basename(os.path.abspath(build))} preset, {sh('g++', '-dumpfullversion') and 'g++ ' + sh('g++', '-dumpfullversion')}; "
        f"commit {commit} (with the working tree's changes); {sh('date', '-u', '+%Y-%m-%d %H:%M UTC')}.",
        "",
        "| figure | value | goal | |",
        "|---|---|---|---|",
        *r.rows,
        "",
        "Goals missed: " + (", ".join(r.missed) if r.missed else "none") + ".",
        "",
        "## How the figures are taken",
        "",
        "- Start-up: exec to exit of `pellimor --frames 1` (headless; and `--window 540x960` under Xvfb), the "
        "median of several runs, beside `bench_empty_start` (an engine App with an empty scene and one frame, "
        "headless or in the same window) — bench/startup.sh, bench/window_startup.sh.",
        "- Level build and frame: bench_level and bench_play (the game scene on the real frame loop at 1080 × 1920, "
        "input through the real pointer path), bench_flow (a) for the level-change frame of the real flow.",
        "- Shaded pixels: counted on the CPU, exactly, by rasterising every triangle of the draw lists the renderer "
        "submits (clipped, culled and sampled as the device does) — a figure that holds on any GPU. A GPU count is "
        "not available: OpenGL ES 3.x has only boolean occlusion queries (GL_ANY_SAMPLES_PASSED and its "
        "conservative form), no GL_SAMPLES_PASSED, and this machine renders with llvmpipe, whose frame times say "
        "nothing about a phone's GPU. `draws` is checked against the device's own count of a real frame.",
        "- Memory: VmRSS at each level end over 50 levels of the built-in player (bench_flow (b) headless, (c) with "
        "frames drawn in a process of its own).",
        "- Google Benchmark's \"Library was built as DEBUG\" warning in the output below is about Debian's "
        "libbenchmark itself; the code measured is the release preset's (-O2).",
        "",
        "## Console output of the run",
        "",
        "<details><summary>bench/run.sh</summary>",
        "",
        "```",
        log.rstrip(),
        "```",
        "",
        "</details>",
        "",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print(f"report: {out} ({len(r.rows)} figures, {len(r.missed)} goal(s) missed)")


if __name__ == "__main__":
    main()
