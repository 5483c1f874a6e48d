#!/usr/bin/env python3
"""Starts pellimor headless for one level of autoplay on each of a table of damaged or hostile data folders
and remote-configuration files, and checks that each run copes: exit status 0, the headless end line, the
first level played, the log line that names the damage, and nothing written outside the data folder.

Each case gets a fresh temporary folder holding the data folder ("data"), a sentinel folder ("outside") with
the targets of the case's symbolic links and a working directory ("cwd"). Everything in that folder but the
data folder is snapshot (kind, size, mtime, content) before and after the run and must be unchanged; the
working directory must stay empty. Cases run in parallel; a failure prints the run's command, status and
output tail.

Usage: hostile_files_test.py PELLIMOR_EXE [--only NAME ...] [--keep] [--jobs N] [--list]
Exit status 0 when every case passes, 1 otherwise, 2 for bad arguments.

Index of this file:
[SECTION] Damaged contents
[SECTION] Cases
[SECTION] Running
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shutil
import sys
import tempfile
import time

# The sibling modules are imported from the source tree: no bytecode caches are left in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pellimor_runs  # noqa: E402
import print_save  # noqa: E402

END_LINE = re.compile(r"^\[info\] headless run: \d+ frames, [0-9.]+ s game time$")
FIRST_LEVEL = "autoplay: level 1/1 done"
# A run of one level takes about a second (under the sanitizers too); a run past this is a hang.
TIMEOUT = 60
# The cases that can hang get less, so that a known hang costs the table little.
HANG_TIMEOUT = 15
# A warning or error longer than this echoes the damaged file back instead of describing it.
LONG_LINE = 4096
NOTICES = ("[warning]", "[error]", "[exception]")
MB = 1024 * 1024
DEEP = 100_000

# The data folder's files by role, and a valid content of each.
FILES = {
    "save": print_save.SAVE_NAME,
    "prefs": "prefs.json",
    "notifications": "notifications.json",
    "cache": "varnek_firebase_manager_cache.json",
    "remote": None,  # not in the data folder: the --remote-config file beside it
}
REMOTE = "remote.json"
VALID = {
    "save": json.dumps(pellimor_runs.SETTLED_RECORD, separators=(",", ":")),
    "prefs": '{"cq_ShowedBossReward":0}',
    "notifications": json.dumps(
        {
            "channels": [{"id": "default", "name": "Pellimor Channel", "description": "d", "importance": 4}],
            "scheduled": [
                {
                    "channel": "default",
                    "title": "t",
                    "text": "x",
                    "fireTime": "2026-03-01T21:00:19",
                    "smallIcon": "cq_notification_icon",
                    "largeIcon": "cq_notification_icon_large",
                    "intentData": "5",
                }
            ],
        }
    ),
    "cache": '{"overrideEnabled":false,"items":[{"key":"TestGroup3","stringValue":"AutoResolutionType_0"}]}',
    "remote": '{"TestGroup3":"AutoResolutionType_0"}',
}

# [SECTION] Damaged contents: each is the text of a role's file, before the save's encoding.


def wrap(role, member_json):
    """A document of the role's own shape whose one free member holds `member_json`."""
    if role == "save":
        return '{"_lastLevelIndex":0,"_testGroups":' + member_json + "}"
    if role == "notifications":
        return '{"channels":' + member_json + ',"scheduled":[]}'
    if role == "cache":
        return '{"overrideEnabled":false,"items":[{"key":"TestGroup3","stringValue":' + member_json + "}]}"
    return '{"TestGroup3":' + member_json + "}"


def big(role):
    """A 10 MB document; for the save and the remote file, one of valid shape holding a 10 MB text."""
    text = "x" * (10 * MB)
    if role == "remote":
        return json.dumps({"TestGroup3": "AutoResolutionType_" + text})
    if role == "prefs":
        return json.dumps({"cq_ShowedBossReward": 0, "long": text})
    return wrap(role, json.dumps([text]))


def invalid_utf8(role):
    """Bytes that are no UTF-8 (lone surrogates stand for them) in a key and a text."""
    bad = "\udcff\udcc3(\udced\udca0\udc80"
    if role == "remote":
        return '{"TestGroup3":"AutoResolutionType_' + bad + '","' + bad + '":"x"}'
    if role == "prefs":
        return '{"' + bad + '":"' + bad + '"}'
    return wrap(role, '["' + bad + '"]')


def out_of_range(role):
    if role == "save":
        return (
            '{"_lastLevelIndex":-4294967296000,"_testGroups":[],"_gdprAccepted":false,'
            '"_canSkipGdprCheck":true,"_notificationDays":4294967296000,'
            '"_skinIds":[4294967296,-4294967296],"_skinStates":[99,-7]}'
        )
    if role == "prefs":
        return '{"cq_ShowedBossReward":1e400,"big":99999999999999999999999,"neg":-1e-400}'
    if role == "notifications":
        return VALID["notifications"].replace('"importance": 4', '"importance": 1e400').replace(
            "2026-03-01T21:00:19", "99999-99-99T99:99:99"
        )
    if role == "cache":
        return '{"overrideEnabled":1e400,"items":[{"key":"TestGroup3","stringValue":"AutoResolutionType_1e400"}]}'
    return (
        '{"TestGroup1":"UsageLimitType_99999999999999999999","TestGroup2":"Interstitial_L1e400-1e400",'
        '"TestGroup3":"AutoResolutionType_-2147483649","TestGroup11":"InterstitialIntervalType_nan"}'
    )


# The damages of a file's content; raw damages act on the stored bytes, the others on the text, which the save
# then encodes (with a matching hash, so the damage reaches its JSON reader).
CONTENT = {
    "big": big,
    "deep": lambda role: wrap(role, "[" * DEEP + "]" * DEEP),
    "nul": lambda role: wrap(role, '["a\x00b"]') + "\x00\x00",
    "utf8": invalid_utf8,
    "range": out_of_range,
}
RAW = {
    "empty": lambda role: b"",
    "truncated": lambda role: stored(role, VALID[role])[: len(stored(role, VALID[role])) // 2],
}


def stored(role, text):
    """The bytes of the role's file for `text` (lone surrogates stand for invalid bytes)."""
    raw = text.encode("utf-8", "surrogateescape")
    if role != "save":
        return raw
    key = pellimor_runs.save_key()
    body = bytes(b ^ key[i % len(key)] for i, b in enumerate(raw))
    return print_save.rolling_hash(body).to_bytes(4, "big") + body


def write_encoded_save(path, text):
    """The save file of `text`, with a hash that matches."""
    path.write_bytes(stored("save", text))


# [SECTION] Cases: name → (setup(ctx) → extra arguments, expected line patterns, error lines let pass, timeout)


class Ctx:
    """One case's folders."""

    def __init__(self, root):
        self.root = root
        self.data = root / "data"
        self.outside = root / "outside"
        self.cwd = root / "cwd"
        for d in (self.data, self.outside, self.cwd):
            d.mkdir(parents=True)
        self.data_arg = self.data

    def file(self, role):
        return self.root / REMOTE if role == "remote" else self.data / FILES[role]

    def args(self, role):
        return ["--remote-config", self.root / REMOTE] if role == "remote" else []


CASES = {}


def add(name, setup, expect=(), allow=(), timeout=TIMEOUT):
    """A case: `expect` patterns each match a line of the log; error lines must match one of `allow`."""
    assert not isinstance(expect, str) and not isinstance(allow, str), name
    CASES[name] = (setup, list(expect), list(allow), timeout)


# What a rejected file of each role logs (a pattern of one line).
REJECTED = {
    "save": r"hash value not match|SaveData: ",
    "prefs": r"Prefs: cannot load .*prefs\.json",
    "notifications": r"Notifications: cannot load .*notifications\.json",
    "cache": r"varnek_firebase_manager_cache\.json: ",
    "remote": r"remote config: fetch failed: .*remote\.json",
}
# A saved skin state outside the known ones is logged and read as NotShow.
SKIN_STATE = r"SaveData: _skinStates holds -?\d+, which is no skin state; using NotShow"
# What a damage a role reads as valid content logs instead: the save repairs invalid UTF-8 and pins integers
# to 32 bits, the prefs and the remote values hold any text, the game's option parsers fall back.
ACCEPTED = {
    ("save", "big"): r"test_group_0 = x{100}",
    ("save", "utf8"): "test_group_0 = \ufffd\ufffd\\(\ufffd\ufffd\ufffd$",
    ("save", "range"): r"autoplay: playing 1 level from level index 0,",
    ("prefs", "big"): None,
    ("remote", "big"): r"A/B Test : AutoResolutionType : x{100}x* -> 1$",
    ("remote", "utf8"): "A/B Test : AutoResolutionType : \ufffd",
    ("remote", "range"): r"A/B Test : UsageLimitType : 99999999999999999999 -> 0$",
}


def damaged(role, kind):
    def setup(c):
        data = RAW[kind](role) if kind in RAW else stored(role, CONTENT[kind](role))
        c.file(role).write_bytes(data)
        return c.args(role)

    return setup


for _role in FILES:
    for _kind in list(RAW) + list(CONTENT):
        if (_role, _kind) in ACCEPTED:
            _line = ACCEPTED[(_role, _kind)]
            add(f"{_role}_{_kind}", damaged(_role, _kind), [_line] if _line else [], [SKIN_STATE])
        else:
            add(f"{_role}_{_kind}", damaged(_role, _kind), [REJECTED[_role]], [REJECTED[_role]])


def save_variant(old, new):
    """The save of the out-of-range case with one number replaced."""

    def setup(c):
        write_encoded_save(c.file("save"), out_of_range("save").replace(old, new))
        return []

    return setup


# The save's numbers beyond a double reject the file; integers beyond 64 bits are integers all the same; the
# largest level index still plays.
add("save_range_double", save_variant("-4294967296]", "-1e400]"), [r"SaveData: .*number overflow"],
    [REJECTED["save"]])
add("save_range_beyond_64_bits", save_variant("-4294967296000", "-99999999999999999999"),
    [ACCEPTED[("save", "range")]], [SKIN_STATE])
add("save_range_largest_level", save_variant("-4294967296000", "4294967296000"),
    [r"autoplay: playing 1 level from level index 2147483647,"], [SKIN_STATE])


def symlinked(role, with_target=True):
    """The role's file is a link to a file outside the data folder holding valid content (or to nothing)."""

    def setup(c):
        target = c.outside / f"target_{role}"
        if with_target:
            target.write_bytes(stored(role, VALID[role]))
        c.file(role).symlink_to(target)
        return c.args(role)

    return setup


for _role in FILES:
    add(f"{_role}_symlink_outside", symlinked(_role))
    if _role != "remote":
        add(f"{_role}_symlink_dangling", symlinked(_role, False))


def special_file(role, target):
    def setup(c):
        c.file(role).symlink_to(target)
        return c.args(role)

    return setup


add("save_symlink_dev_zero", special_file("save", "/dev/zero"), ["not a regular file"], [r"savedata\.bin"])
add("remote_dev_zero", special_file("remote", "/dev/zero"), ["not a regular file"], [REJECTED["remote"]])
for _role in ("prefs", "notifications", "cache"):
    # A file that is there but cannot be read is never saved over (the prefs say so at each save).
    add(f"{_role}_symlink_dev_zero", special_file(_role, "/dev/zero"), ["not a regular file"],
        [r"not a regular file", r"could not be read at start, so it is left untouched"])


def remote_fifo(c):
    os.mkfifo(c.root / REMOTE)
    return c.args("remote")


add("remote_fifo", remote_fifo, ["not a regular file"], [REJECTED["remote"]])


def save_folder(c):
    (c.data / print_save.SAVE_NAME).mkdir()
    return []


add("save_is_a_folder", save_folder, [r"SaveData: not saved"], [r"savedata\.bin"])


def log_links(c):
    # The append-only logs linked to files outside: an append must not write through the link.
    (c.data / "analytics").mkdir()
    for name in ("analytics/events.jsonl", "attribution.jsonl", "review.jsonl"):
        target = c.outside / name.replace("/", "_")
        target.write_text('{"event":"outside"}\n')
        (c.data / name).symlink_to(target)
    return []


LOG_ERRORS = [r"events\.jsonl", r"attribution\.jsonl", r"review\.jsonl"]
add("logs_symlink_outside", log_links, allow=LOG_ERRORS)


def log_fifo(name, linked):
    # A log that is a named pipe (or a link to one): nobody reads it, so opening it to write must not wait.
    def setup(c):
        (c.data / "analytics").mkdir()
        fifo = c.outside / "pipe" if linked else c.data / name
        os.mkfifo(fifo)
        if linked:
            (c.data / name).symlink_to(fifo)
        return []

    return setup


add("events_log_is_a_fifo", log_fifo("analytics/events.jsonl", False), allow=LOG_ERRORS, timeout=HANG_TIMEOUT)
add("attribution_log_symlink_to_fifo", log_fifo("attribution.jsonl", True), allow=LOG_ERRORS,
    timeout=HANG_TIMEOUT)


def save_link_damaged(c):
    # A damaged save behind a link: the link is set aside, the file it names stays as it is.
    target = c.outside / "damaged_save"
    target.write_bytes(b"\x00\x01damaged")
    c.file("save").symlink_to(target)
    return []


add("save_symlink_outside_damaged", save_link_damaged, [r"hash value not match"], [REJECTED["save"]])


def folder_link(c):
    # A folder of the data folder linked to a folder outside: nothing may land in it.
    (c.outside / "analytics").mkdir()
    (c.outside / "analytics" / "keep.txt").write_text("keep\n")
    (c.data / "analytics").symlink_to(c.outside / "analytics", target_is_directory=True)
    return []


add("analytics_folder_symlink_outside", folder_link, allow=["analytics"])


def remote_paths(value):
    """Remote values that name files: the level bundle by a path out of the asset folder."""

    def setup(c):
        (c.root / REMOTE).write_text(json.dumps({"TestGroup0": "LevelBundle_" + value, **json.loads(VALID["remote"])}))
        return c.args("remote")

    return setup


# A bundle that cannot load is logged and the default bundle plays.
BUNDLE_ERRORS = [r"Resources: 'LevelBundles/", r"SetLevelBundle: can't load", "レベルバンドル作成に失敗"]
DOTDOT_REFUSED = r"'LevelBundles/\.\./\.\./\.\./\.\./etc/passwd' is not a valid resource path"
add("remote_bundle_dotdot", remote_paths("../../../../etc/passwd"), [DOTDOT_REFUSED], BUNDLE_ERRORS)
add("remote_bundle_absolute", remote_paths("/etc/passwd"), [r"'LevelBundles//etc/passwd' is not a valid resource path"],
    BUNDLE_ERRORS)


def save_paths(c):
    # The saved test groups are the same texts, read before any fetch.
    record = dict(pellimor_runs.SETTLED_RECORD)
    record["_testGroups"] = ["LevelBundle_../../../../etc/passwd", "UsageLimitType_/etc/passwd"] + [""] * 10
    write_encoded_save(c.data / print_save.SAVE_NAME, json.dumps(record, separators=(",", ":")))
    return []


add("save_bundle_dotdot", save_paths, [DOTDOT_REFUSED], BUNDLE_ERRORS)


def dotdot_dirs(c):
    # The data folder and the remote file named through "..": the same folder and file.
    (c.root / REMOTE).write_text(VALID["remote"])
    c.data_arg = c.cwd / ".." / "data"
    return ["--remote-config", c.cwd / ".." / REMOTE]


add("paths_with_dotdot", dotdot_dirs, [r"A/B Test : AutoResolutionType : 0 -> 0$"])


def relative_dirs(c):
    # Relative paths are taken from the working directory.
    (c.root / REMOTE).write_text(VALID["remote"])
    c.data_arg = pathlib.Path("..") / "data"
    return ["--remote-config", pathlib.Path("..") / REMOTE]


add("paths_relative", relative_dirs, [r"A/B Test : AutoResolutionType : 0 -> 0$"])


def data_dir_link(c):
    # The data folder itself given as a link: the run writes into the folder it names.
    (c.root / "data_link").symlink_to(c.data, target_is_directory=True)
    c.data_arg = c.root / "data_link"
    return []


add("data_dir_is_a_symlink", data_dir_link)


def data_dir_file(c):
    # The data folder named is a file: nothing can be kept, the game plays on and leaves the file alone.
    (c.root / "data_file").write_text("not a folder\n")
    c.data_arg = c.root / "data_file"
    return []


add("data_dir_is_a_file", data_dir_file, [r"data_file/savedata\.bin\W+ Not a directory"],
    [r"Not a directory", r"SaveData: not saved"])

# Cases that show a fault under repair elsewhere: reported, not counted, until the repair lands.
KNOWN = {}

# [SECTION] Running


def snapshot(root, skip):
    """Kind, size, mtime and content digest (or link target) of everything under root but `skip`."""
    out = {}
    for dirpath, dirnames, filenames in os.walk(root, followlinks=False):
        here = pathlib.Path(dirpath)
        dirnames[:] = [d for d in dirnames if here / d != skip]
        for name in dirnames + filenames:
            p = here / name
            if p == skip:
                continue
            st = os.lstat(p)
            rel = p.relative_to(root).as_posix()
            if p.is_symlink():
                out[rel] = ("link", os.readlink(p))
            elif p.is_dir():
                out[rel] = ("dir", st.st_mtime_ns)
            elif p.is_file():
                out[rel] = ("file", st.st_size, st.st_mtime_ns, hashlib.sha1(p.read_bytes()).hexdigest())
            else:
                out[rel] = ("special", st.st_mode, st.st_mtime_ns)
    out["."] = ("dir", os.lstat(root).st_mtime_ns)
    return out


def differences(before, after):
    changed = [k for k in sorted(set(before) | set(after)) if before.get(k) != after.get(k)]
    return [f"{k}: {before.get(k, 'absent')} -> {after.get(k, 'absent')}" for k in changed]


def run_case(exe, name, base, keep):
    setup, expect, allow, timeout = CASES[name]
    root = pathlib.Path(tempfile.mkdtemp(prefix=name + ".", dir=base))
    c = Ctx(root)
    failures = []
    try:
        extra = setup(c)
        before = snapshot(root, c.data)
        args = ["--headless", "--autoplay", 1, "--seed", 1, "--data-dir", c.data_arg] + extra
        started = time.monotonic()
        run = pellimor_runs.run(exe, args, cwd=c.cwd, timeout=timeout)
        seconds = time.monotonic() - started
        after = snapshot(root, c.data)

        if run.returncode != 0:
            failures.append(f"status {run.returncode}, expected 0")
        if not any(END_LINE.match(line) for line in run.lines):
            failures.append("no headless end line")
        if not run.has(FIRST_LEVEL):
            failures.append(f"the first level was not played (no '{FIRST_LEVEL}')")
        for pattern in expect:
            if not any(re.search(pattern, line) for line in run.lines):
                failures.append(f"no log line matching '{pattern}'")
        bad = [
            line[:200]
            for line in run.lines
            if line.startswith(("[error]", "[exception]"))
            and not (line.startswith("[exception] cannot read") and "No such file" in line)
            and "CoTryRequestReview IncrementCount" not in line
            and not any(re.search(pattern, line) for pattern in allow)
        ]
        if bad:
            failures.append("unexpected error lines: " + " | ".join(bad[:4]))
        long_lines = [len(line) for line in run.lines if len(line) > LONG_LINE and line.startswith(NOTICES)]
        if long_lines:
            failures.append(f"{len(long_lines)} log lines longer than {LONG_LINE} characters (up to {max(long_lines)})")
        if "Sanitizer" in run.stderr or "runtime error:" in run.stderr:
            failures.append("sanitizer report on stderr")
        changes = differences(before, after)
        if changes:
            failures.append("written outside the data folder: " + "; ".join(changes[:6]))
        if any(c.cwd.iterdir()):
            failures.append(f"files in the working directory: {sorted(p.name for p in c.cwd.iterdir())}")
        if failures:
            failures.append(run.describe())
        return name, failures, seconds
    except Exception as e:  # noqa: BLE001 - a broken case is a failure of that case, not of the table
        return name, [f"the case raised {type(e).__name__}: {e}"], 0.0
    finally:
        if not keep:
            shutil.rmtree(root, ignore_errors=True)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe", type=pathlib.Path)
    parser.add_argument("--only", nargs="+", default=None, help="run only these cases")
    parser.add_argument("--keep", action="store_true", help="keep the cases' folders")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--list", action="store_true", help="print the case names and exit")
    args = parser.parse_args(argv)
    if args.list:
        print("\n".join(CASES))
        return 0
    names = args.only or list(CASES)
    unknown = [n for n in names if n not in CASES]
    if unknown:
        print(f"hostile_files_test: unknown cases: {', '.join(unknown)}", file=sys.stderr)
        return 2
    base = tempfile.mkdtemp(prefix="pellimor-hostile-")
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_case, args.exe.resolve(), n, pathlib.Path(base), args.keep) for n in names]
        for f in concurrent.futures.as_completed(futures):
            name, failures, seconds = f.result()
            if failures and name in KNOWN:
                print(f"known {name} ({seconds:.1f} s): {KNOWN[name]}: {failures[0][:300]}")
            elif failures:
                failed += 1
                print(f"FAIL {name} ({seconds:.1f} s)")
                for line in failures:
                    print("  " + line.replace("\n", "\n  "))
            elif name in KNOWN:
                print(f"ok   {name} ({seconds:.1f} s): now passes, take it out of KNOWN")
            else:
                print(f"ok   {name} ({seconds:.1f} s)")
    if not args.keep:
        shutil.rmtree(base, ignore_errors=True)
    else:
        print(f"case folders kept in {base}")
    print(f"hostile_files_test: {len(names) - failed} of {len(names)} cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
