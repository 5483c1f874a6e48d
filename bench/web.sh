#!/usr/bin/env bash
# The web page's figures (bench/web_bench.mjs), each beside its goal: the bundle's size, page load to the first
# frame in headless Chromium, and a frame's time in the page against the same frames on the desktop. Writes
# WEB_BUILD/bench-web-report.md in the performance report's table form.
# Usage: bench/web.sh [WEB_BUILD] [DESKTOP_BUILD]   (defaults build/web, build/release; make web builds the first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
web=${1:-$root/build/web}
desktop=${2:-$root/build/release}
[ -f "$web/dist/index.html" ] || { echo "bench-web: no page in $web/dist (run make web)" >&2; exit 1; }
[ -x /usr/bin/chromium ] || bash "$root/scripts/install-deps.sh" web-browser
[ -d "$root/web/node_modules/playwright-core" ] || (cd "$root/web" && npm ci --no-audit --no-fund)
# The desktop side: the release build's frame timer (configured as make bench configures it).
[ -f "$desktop/build.ninja" ] || (cd "$root" && cmake --preset release -B "$desktop" >/dev/null)
cmake --build "$desktop" -j "${JOBS:-6}" --target web_frame_reference
node "$here/web_bench.mjs" --dist "$web/dist" --desktop "$desktop" --loads "${LOADS:-5}" \
  --report "$web/bench-web-report.md"
