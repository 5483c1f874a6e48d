#!/usr/bin/env bash
# Runs every libFuzzer target found in a fuzz build for a bounded time each, as many at once as there are
# cores (FUZZ_JOBS to override); fails, with the finding's log, when any target finds a failure.
set -euo pipefail
build=$(realpath "${1:?build folder}")
seconds=${2:-20}
jobs=${FUZZ_JOBS:-$(nproc)}
mapfile -t targets < <(find "$build" -type f -name '*_fuzz' -perm -u+x | sort)
if [ ${#targets[@]} -eq 0 ]; then echo "run-fuzz: no fuzz targets in $build" >&2; exit 1; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run_one() {
  local t=$1 name corpus seeds
  name=$(basename "$t")
  corpus="$work/$name"
  mkdir -p "$corpus"
  seeds="$PWD/fuzz/corpus/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "run-fuzz: $name for ${seconds}s"
  if ! (cd "$work" && "$t" -max_total_time="$seconds" -print_final_stats=0 "$corpus" >"$work/$name.log" 2>&1); then
    echo "run-fuzz: $name found a failure:" >&2
    tail -n 60 "$work/$name.log" >&2
    touch "$work/failed"
  fi
}
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
if [ -e "$work/failed" ]; then exit 1; fi
echo "run-fuzz: ${#targets[@]} targets ran without a finding"
