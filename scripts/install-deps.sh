#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, test and play Pellimor.
# Idempotent: only missing packages are installed. This is the one list of packages.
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

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
