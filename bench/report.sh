#!/usr/bin/env bash
# The performance report: runs every benchmark of a build (bench/run.sh, console output as it goes) and
# writes BUILD/bench-report.md, every figure beside its goal, with the machine it came from.
# Usage: bench/report.sh BUILD   (make bench: the release preset)
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
BENCH_JSON_DIR="$work" bash "$here/run.sh" "$build" 2>&1 | tee "$work/run.log" || status=$?
/usr/bin/python3 "$here/report.py" "$build" "$work" "$work/run.log" "$build/bench-report.md"
exit $status
