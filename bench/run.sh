#!/usr/bin/env bash
# Runs every benchmark of a build and prints their tables, then the level flow (bench_flow) and the start-up
# times (startup.sh headless, window_startup.sh in a window: under xvfb-run when there is no display);
# bench_empty_start is their reference, not a benchmark of its own. With BENCH_JSON_DIR set, each Google
# Benchmark program also writes its results there as NAME.json (bench/report.sh reads them).
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t benches < <(find "$build/bench" -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort)
[ ${#benches[@]} -gt 0 ] || { echo "bench: nothing built in $build/bench" >&2; exit 1; }
for b in "${benches[@]}"; do
  name=$(basename "$b")
  json=()
  [ -n "${BENCH_JSON_DIR:-}" ] && json=(--benchmark_out="$BENCH_JSON_DIR/$name.json" --benchmark_out_format=json)
  case "$name" in
    bench_empty_start) continue ;;
    bench_flow) echo "== bench_flow"; "$b" ;;
    *) echo "== $name"; "$b" --benchmark_min_time=0.2 "${json[@]}" ;;
  esac
done
echo "== startup.sh"
bash "$here/startup.sh" "$build"
echo "== window_startup.sh"
if [ -n "${DISPLAY:-}" ]; then
  bash "$here/window_startup.sh" "$build"
elif command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$here/window_startup.sh" "$build"
else
  echo "window startup: skipped (no display and no xvfb-run)"
fi
