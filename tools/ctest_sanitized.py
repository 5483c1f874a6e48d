#!/usr/bin/env python3
"""Runs a sanitizer preset's tests, and runs again, once, only the tests whose sole fault was LeakSanitizer's
own tracer crashing at exit.

LSan stops the world at exit with a tracer thread that walks every thread of the process; now and then that
tracer takes a SIGSEGV of its own ("Tracer caught signal 11", then "LeakSanitizer has encountered a fatal
error") after the test itself has passed. That says nothing about our code, and a rare flake of the sanitizer
must not turn a run red. A test that failed in any other way — a leak report, an ASan or UBSan report, a
failed assertion, a timeout — fails the run at once, and a tracer crash that happens again on the second run
fails it too.

usage: ctest_sanitized.py CTEST_ARGUMENTS…   (e.g. --preset asan -j 8)
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

TRACER_CRASH = ("Tracer caught signal", "LeakSanitizer has encountered a fatal error")
# What would make a failure ours even when the tracer crashed too.
OUR_FAULTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer: detected", "runtime error:", "[  FAILED  ]")


def tracer_crash_only(output):
    return all(s in output for s in TRACER_CRASH) and not any(s in output for s in OUR_FAULTS)


def failed_tests(junit_path):
    """(name, output) of every failed test in a ctest JUnit report."""
    failed = []
    for case in ET.parse(junit_path).getroot().iter("testcase"):
        if case.get("status") == "fail":
            out = case.find("system-out")
            failed.append((case.get("name"), out.text if out is not None and out.text else ""))
    return failed


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    args = argv[1:]
    with tempfile.TemporaryDirectory() as tmp:
        junit = os.path.join(tmp, "ctest.xml")
        status = subprocess.call(["ctest", *args, "--output-junit", junit])
        if status == 0:
            return 0
        if not os.path.exists(junit):
            return status
        failed = failed_tests(junit)
    if not failed:
        return status
    ours = [name for name, out in failed if not tracer_crash_only(out)]
    if ours:
        return status
    names = [name for name, _ in failed]
    print(f"ctest_sanitized: LeakSanitizer's tracer crashed at exit after {len(names)} passing test(s) "
          f"(its own fault, not a leak): running them once more: {', '.join(names)}", flush=True)
    return subprocess.call(["ctest", *args, "--rerun-failed"])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
