#!/usr/bin/env bash
# Runs every libFuzzer target found in a fuzz build for a bounded time each; fails on the first finding.
set -euo pipefail
build=$(realpath "${1:?build folder}")
seconds=${2:-20}
mapfile -t targets < <(find "$build" -type f -name '*_fuzz' -perm -u+x | sort)
if [ ${#targets[@]} -eq 0 ]; then echo "run-fuzz: no fuzz targets in $build" >&2; exit 1; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus="$work/$name"
  mkdir -p "$corpus"
  seeds="$PWD/fuzz/corpus/$name"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "run-fuzz: $name for ${seconds}s"
  (cd "$work" && "$t" -max_total_time="$seconds" -print_final_stats=0 "$corpus" >"$work/$name.log" 2>&1) || {
    echo "run-fuzz: $name found a failure:" >&2; tail -n 60 "$work/$name.log" >&2; exit 1; }
done
echo "run-fuzz: ${#targets[@]} targets ran without a finding"
