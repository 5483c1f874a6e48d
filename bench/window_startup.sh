#!/usr/bin/env bash
# Start-up time in a window: exec to the end of the first frame presented, `pellimor --window 540x960
# --frames 1` with a fresh data folder, beside `bench_empty_start --window` (the same window and renderer, an
# empty scene): the median of RUNS runs each (default 10), and the game's over the engine's. Needs a display
# (bench/report.sh runs it under xvfb-run); the goal is the headless one, 0.5 s.
set -euo pipefail
build=${1:?build folder}
runs=${RUNS:-10}
game="$build/app/pellimor"
empty="$build/bench/bench_empty_start"
for exe in "$game" "$empty"; do [ -x "$exe" ] || { echo "window_startup: $exe not built" >&2; exit 1; }; done
[ -n "${DISPLAY:-}" ] || { echo "window_startup: no display" >&2; exit 1; }
goal=0.5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/timing.sh"

# Both must open their window; a run that cannot would time its failure.
"$empty" --window >/dev/null 2>&1 || { echo "window_startup: bench_empty_start --window failed" >&2; exit 1; }
"$game" --window 540x960 --frames 1 --seed 1 --data-dir "$work/check" >/dev/null 2>&1 ||
  { echo "window_startup: pellimor --window failed" >&2; exit 1; }

game_s=$(for i in $(seq "$runs"); do
  rm -rf "$work/fresh"
  once "$game" --window 540x960 --frames 1 --seed 1 --data-dir "$work/fresh"
done | median)
bare=$(for i in $(seq "$runs"); do once "$empty" --window; done | median)
printf 'window startup, fresh data folder: %.3f s (median of %d)   goal <= %s s   %s\n' "$game_s" "$runs" "$goal" "$(verdict "$game_s" "$goal")"
printf 'bare engine start in a window (empty scene, one frame): %.3f s; game / engine: %.1fx\n' "$bare" \
  "$(echo "$game_s / $bare" | bc -l)"
