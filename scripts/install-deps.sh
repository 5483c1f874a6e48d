#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, test and play Pellimor.
# Idempotent: only missing packages are installed. This is the one list of packages.
#   install-deps.sh              the desktop build, its tests and tools (make play, make test)
#   install-deps.sh web          also emscripten, for the web page (make web)
#   install-deps.sh web-browser  also Chromium, to load the page headless
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build ccache clang-14 libclang-rt-14-dev pkg-config clang-format-14 clang-format
  # the layering check
  python3
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # engine libraries
  nlohmann-json3-dev libfmt-dev libglm-dev libtweeny-dev libstb-dev
  # window, rendering (EGL surfaceless on Mesa for headless), audio
  libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libopenal-dev
  # window tests
  xvfb xauth xdotool
  # CJK fonts, extracted from their collection at configure time
  fonts-noto-cjk python3-fonttools
  # tools/ that make the committed sound effects
  sox libsox-fmt-all espeak-ng
)

# The web page: Debian's emscripten with its own runtime libraries (OpenAL, WebGL, IndexedDB); no
# downloadable ports. Only the web targets ask for it.
WEB_PACKAGES=(emscripten)
# A browser that loads the page headless (software WebGL through SwiftShader).
WEB_BROWSER_PACKAGES=(chromium)

# Installs the packages of the list that are not installed yet.
install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

install_web() {
  install_missing "${WEB_PACKAGES[@]}"
}

install_web_browser() {
  install_missing "${WEB_BROWSER_PACKAGES[@]}"
  # npm installs the page test's playwright-core from web/package-lock.json; a Node.js from elsewhere may
  # bring its own npm, which Debian's package would conflict with.
  if ! command -v npm >/dev/null 2>&1; then install_missing npm; fi
}

install_missing "${PACKAGES[@]}"
case "${1:-}" in
  "") ;;
  web) install_web ;;
  web-browser) install_web ; install_web_browser ;;
  *) echo "install-deps: unknown group '$1' (known: web, web-browser)" >&2; exit 2 ;;
esac
