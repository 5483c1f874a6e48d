#!/usr/bin/env bash
# Checks the Debian package as a player's machine gets it: unpacked into a scratch root (dpkg -x), its files
# are where the desktop expects them, every resource of the build is in it, its Depends come from the shared
# libraries, and the installed executable plays one level headless from its own resources (no --assets, no
# LD_LIBRARY_PATH) and keeps its data under $XDG_DATA_HOME/pellimor when no --data-dir is given.
# Usage: tools/package_test.sh DEB [BUILD]   (BUILD: the build folder the package came from, for the
# resource comparison; default: the folder two levels above DEB)
set -euo pipefail
deb=${1:?usage: package_test.sh DEB [BUILD]}
build=${2:-$(cd "$(dirname "$deb")/.." && pwd)}
src=$(cd "$(dirname "$0")/.." && pwd)
[ -f "$deb" ] || { echo "package_test: $deb not found" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
dpkg -x "$deb" "$root"
failures=0
fail() { echo "package_test: FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "package_test: ok: $*"; }

# Files in place.
exe="$root/usr/games/pellimor"
share="$root/usr/share/games/pellimor"
for f in usr/games/pellimor usr/share/applications/pellimor.desktop \
         usr/share/icons/hicolor/256x256/apps/pellimor.png usr/share/games/pellimor/Varnek/BuildVersion.txt \
         usr/share/games/pellimor/Fonts/NotoSansCJKjp-Regular.otf; do
  [ -e "$root/$f" ] || fail "/$f missing"
done
[ -x "$exe" ] || fail "/usr/games/pellimor is not executable"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/pellimor.desktop" || fail "the desktop entry does not validate"
fi
grep -qx 'Icon=pellimor' "$root/usr/share/applications/pellimor.desktop" || fail "the desktop entry names no icon"
/usr/bin/python3 - "$root/usr/share/icons/hicolor/256x256/apps/pellimor.png" <<'PY' || fail "the icon is not a 256 x 256 PNG"
import struct, sys
head = open(sys.argv[1], "rb").read(24)
sys.exit(0 if head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (256, 256) else 1)
PY

# Every resource of the source tree and of the build's generated assets, byte for byte.
missing=0
for dir in "$src/assets" "$build/assets"; do
  [ -d "$dir" ] || continue
  while IFS= read -r -d '' f; do
    rel=${f#"$dir"/}
    if ! cmp -s "$f" "$share/$rel"; then
      [ $missing -lt 5 ] && echo "package_test: not in the package (or different): $rel" >&2
      missing=$((missing + 1))
    fi
  done < <(find "$dir" -type f -print0)
done
[ $missing -eq 0 ] && pass "every resource of $src/assets and $build/assets is in the package" ||
  fail "$missing resource file(s) missing or different"

# Metadata: maintainer, description, and Depends worked out from the shared libraries.
for field in Package Version Maintainer Description Architecture; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "control field $field is empty"
done
depends=$(dpkg-deb -f "$deb" Depends)
if command -v dpkg-shlibdeps >/dev/null; then
  for lib in libc6 libstdc++6 libsdl2; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
  done
fi
pass "Depends: $depends"

# The executable's libraries are the system's.
if ldd "$exe" | grep -E 'not found|/work/|/build/' >&2; then fail "libraries outside the system"; fi

# One level, headless, from the installed resources only.
env -u LD_LIBRARY_PATH "$exe" --headless --autoplay 1 --seed 1 --data-dir "$work/data" >"$work/run.log" 2>&1 ||
  { tail -20 "$work/run.log" >&2; fail "the installed game did not play one level (exit $?)"; }
[ -f "$work/data/savedata.bin" ] || fail "no savedata.bin in --data-dir"
if grep -E '\[error\]|Resources: cannot' "$work/run.log" >&2; then fail "errors in the run's log"; fi
if command -v strace >/dev/null && strace -f -qq -e trace=none true 2>/dev/null; then
  # Resource files opened from anywhere but the package (the build tree of this machine, say).
  strace -f -qq -e trace=openat -o "$work/open.log" env -u LD_LIBRARY_PATH "$exe" --headless --frames 30 \
    --seed 1 --data-dir "$work/data2" >/dev/null 2>&1 || fail "the traced run failed"
  if grep -E '\.(png|json|txt|otf|wav|ogg)"' "$work/open.log" | grep -v ENOENT |
      grep -vE "\"($root|$work/data2|/usr/share|/etc|/tmp|/proc|/sys|/dev)" >&2; then
    fail "resources opened outside the package"
  else
    pass "the traced run opened resources only from the package"
  fi
fi

# Without --data-dir: $XDG_DATA_HOME/pellimor, else ~/.local/share/pellimor.
env -u LD_LIBRARY_PATH XDG_DATA_HOME="$work/xdg" "$exe" --headless --frames 30 --seed 1 >/dev/null 2>&1 ||
  fail "the run without --data-dir failed"
[ -f "$work/xdg/pellimor/prefs.json" ] || [ -f "$work/xdg/pellimor/savedata.bin" ] ||
  fail "nothing written under \$XDG_DATA_HOME/pellimor"
env -u LD_LIBRARY_PATH -u XDG_DATA_HOME HOME="$work/home" "$exe" --headless --frames 30 --seed 1 >/dev/null 2>&1 ||
  fail "the run without --data-dir and XDG_DATA_HOME failed"
[ -d "$work/home/.local/share/pellimor" ] || fail "nothing written under ~/.local/share/pellimor"

if [ $failures -gt 0 ]; then
  echo "package_test: $failures failure(s)" >&2
  exit 1
fi
echo "package_test: $(basename "$deb") passed"
