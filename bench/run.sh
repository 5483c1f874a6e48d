#!/usr/bin/env bash
# Runs every benchmark of a build and prints their tables.
set -euo pipefail
build=${1:?build folder}
mapfile -t benches < <(find "$build/bench" -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort)
[ ${#benches[@]} -gt 0 ] || { echo "bench: nothing built in $build/bench" >&2; exit 1; }
for b in "${benches[@]}"; do
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
