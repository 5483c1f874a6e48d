#!/usr/bin/python3
"""Checks tools/ctest_sanitized.py on a scratch CTest project: a test whose only fault is LSan's tracer crash
runs again and the run passes; a tracer crash beside a leak, an ASan report or a failed assertion fails the
run without a second try; a tracer crash that comes back fails it too.

Usage: ctest_sanitized_test.py
"""
import pathlib
import subprocess
import sys
import tempfile

SCRIPT = pathlib.Path(__file__).resolve().parent / "ctest_sanitized.py"
TRACER = "echo 'Tracer caught signal 11: addr=0x3dd8'; echo '==1==LeakSanitizer has encountered a fatal error.'"

# (name, what the failing test prints besides the tracer crash, whether it crashes on every run, run passes)
CASES = [
    ("tracer_once", "echo '[  PASSED  ] 1 test.'", False, True),
    ("tracer_every_time", "echo '[  PASSED  ] 1 test.'", True, False),
    ("leak_too", "echo '==1==ERROR: LeakSanitizer: detected memory leaks'", False, False),
    ("asan_report_too", "echo '==1==ERROR: AddressSanitizer: heap-use-after-free'", False, False),
    ("assertion_too", "echo '[  FAILED  ] Suite.Case'", False, False),
    ("no_tracer", "echo '[  FAILED  ] Suite.Case'; exit 1", False, False),
]


def run_case(root, name, prints, every_time):
    project = root / name
    project.mkdir()
    flag = project / "crashed"
    # The first run (or every run) prints the crash and exits 1; a later run passes.
    body = f"{prints}; {TRACER}; exit 1" if name != "no_tracer" else prints
    guard = "false" if every_time else f"[ -e '{flag}' ]"
    (project / "CMakeLists.txt").write_text(
        "cmake_minimum_required(VERSION 3.21)\nproject(t NONE)\nenable_testing()\n"
        'add_test(NAME passes COMMAND sh -c "echo fine")\n'
        f'add_test(NAME flaky COMMAND sh -c "if {guard}; then echo passed; else touch \'{flag}\'; {body}; fi")\n')
    subprocess.run(["cmake", "-S", project, "-B", project / "b"], check=True, stdout=subprocess.DEVNULL)
    run = subprocess.run([sys.executable, SCRIPT, "--test-dir", project / "b"], capture_output=True, text=True)
    retried = "running them once more" in run.stdout
    return run.returncode == 0, retried


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, prints, every_time, should_pass in CASES:
            passed, retried = run_case(pathlib.Path(tmp), name, prints, every_time)
            should_retry = name.startswith("tracer")
            if passed != should_pass or retried != should_retry:
                failures.append(f"{name}: passed={passed} retried={retried}, expected {should_pass}/{should_retry}")
    for f in failures:
        print("FAIL", f)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
