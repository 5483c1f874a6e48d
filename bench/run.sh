#!/usr/bin/env bash
# Runs every benchmark of a build and prints their tables, then the level flow (bench_flow) and the start-up
# times (startup.sh); bench_empty_start is startup.sh's reference, not a benchmark of its own.
set -euo pipefail
build=${1:?build folder}
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t benches < <(find "$build/bench" -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort)
[ ${#benches[@]} -gt 0 ] || { echo "bench: nothing built in $build/bench" >&2; exit 1; }
for b in "${benches[@]}"; do
  case "$(basename "$b")" in
    bench_empty_start) continue ;;
    bench_flow) echo "== bench_flow"; "$b" ;;
    *) echo "== $(basename "$b")"; "$b" --benchmark_min_time=0.2 ;;
  esac
done
echo "== startup.sh"
bash "$here/startup.sh" "$build"
