#!/usr/bin/env bash
# Start-up time: exec to the end of the first frame, headless. `pellimor --headless --frames 1` with a fresh
# data folder and with a warm one (the save of a run before), beside bench_empty_start (an easel::App with an
# empty scene and one frame): the median of 20 runs each, and the game's over the engine's.
set -euo pipefail
build=${1:?build folder}
runs=${RUNS:-20}
game="$build/app/pellimor"
empty="$build/bench/bench_empty_start"
for exe in "$game" "$empty"; do [ -x "$exe" ] || { echo "startup: $exe not built" >&2; exit 1; }; done
goal=0.5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/timing.sh"

fresh=$(for i in $(seq "$runs"); do rm -rf "$work/fresh"; once "$game" --headless --frames 1 --seed 1 --data-dir "$work/fresh"; done | median)
"$game" --headless --frames 60 --seed 1 --data-dir "$work/warm" >/dev/null 2>&1 || true
warm=$(for i in $(seq "$runs"); do once "$game" --headless --frames 1 --seed 1 --data-dir "$work/warm"; done | median)
bare=$(for i in $(seq "$runs"); do once "$empty"; done | median)

printf 'startup, fresh data folder: %.3f s (median of %d)   goal <= %s s   %s\n' "$fresh" "$runs" "$goal" "$(verdict "$fresh" "$goal")"
printf 'startup, warm data folder:  %.3f s (median of %d)   goal <= %s s   %s\n' "$warm" "$runs" "$goal" "$(verdict "$warm" "$goal")"
printf 'bare engine start (empty scene, one frame): %.3f s; game / engine: fresh %.1fx, warm %.1fx\n' "$bare" \
  "$(echo "$fresh / $bare" | bc -l)" "$(echo "$warm / $bare" | bc -l)"
