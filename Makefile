# Thin wrapper over the CMake presets. `make play` and `make test` install what is missing first.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
FUZZ_PRESET ?= fuzz
# The build the .deb is made from (CI packages the dev build it has already made).
PACKAGE_PRESET ?= release
SOAK_LEVELS ?= 1000
SOAK_SEED ?= 1
PLAY_ARGS ?=

.PHONY: deps play test package package-icon test-asan test-asan-clang test-crash soak bench fuzz ad-screenshots level-screenshots play-screenshots fly-emoji \
	flow-screenshots reward-screenshots web web-serve test-web bench-web \
	check-levels format format-check clean

deps:
	@bash scripts/install-deps.sh

build/%/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset $* >/dev/null

play: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target pellimor
	./build/dev/app/pellimor $(PLAY_ARGS)

test: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

# The sanitizer builds' tests (tools/ctest_sanitized.py runs again, once, a test whose only fault was LSan's own
# tracer crashing at exit).
test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	/usr/bin/python3 tools/ctest_sanitized.py --preset asan -j $(JOBS)

# The unit tests again under clang's sanitizers (coroutine code generation differs between compilers); builds
# only the unit-test executables, the fuzz targets (the same build, so CI fuzzes without a build of its own:
# make fuzz FUZZ_PRESET=asan-clang) and what they link.
test-asan-clang: deps
	cmake --preset asan-clang >/dev/null
	cmake --build --preset asan-clang -j $(JOBS) --target unit_tests fuzz_targets
	/usr/bin/python3 tools/ctest_sanitized.py --preset asan-clang -j $(JOBS) -L unit

# The crash test of progress: 300 kills (SIGKILL at seeded moments, and inside every step of the atomic
# writes of savedata.bin and prefs.json, and of notifications.json while the reminder week is written) over
# two soaks side by side; no level lost, no file set aside.
test-crash: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target pellimor
	/usr/bin/python3 tools/kill_restart_soak.py build/dev/app/pellimor --seed 1 --levels 40 --kills 300 --lanes 2

# The long soak under ASan + UBSan + LSan: SOAK_LEVELS autoplayed levels (default 1000; CI runs 200) on one
# data folder, house ads on, offers accepted and declined; RSS must stay flat, no sanitizer report, no
# unexpected error line (tools/soak.py).
soak: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS) --target pellimor
	/usr/bin/python3 tools/soak.py build/asan/app/pellimor --levels $(SOAK_LEVELS) --seed $(SOAK_SEED)

# Every benchmark of the release build, and the report build/release/bench-report.md (each figure beside its
# goal, with the machine it came from).
bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	bash bench/report.sh build/release

# The Debian package build/release/package/pellimor_<version>_<arch>.deb (CPack; release preset), then
# tools/package_test.sh on it: unpacked into a scratch root, the installed game plays one level headless.
package: deps
	cmake --preset $(PACKAGE_PRESET) >/dev/null
	cmake --build --preset $(PACKAGE_PRESET) -j $(JOBS) --target pellimor pellimor_build_version
	rm -f build/$(PACKAGE_PRESET)/package/pellimor_*.deb
	cd build/$(PACKAGE_PRESET) && cpack -G DEB >/dev/null
	bash tools/package_test.sh $$(ls build/$(PACKAGE_PRESET)/package/pellimor_*.deb) build/$(PACKAGE_PRESET)

# Redraws packaging/pellimor.png, the icon of the desktop entry (the house ads' app icon; headless, EGL).
package-icon: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target app_icon
	./build/dev/app_icon packaging/pellimor.png

# Every fuzz target for FUZZ_SECONDS each, from the optimised fuzz build (FUZZ_PRESET=asan-clang: the
# sanitizer build's unoptimised targets, as CI runs them).
fuzz: deps
	cmake --preset $(FUZZ_PRESET) >/dev/null
	cmake --build --preset $(FUZZ_PRESET) -j $(JOBS) --target fuzz_targets
	bash scripts/run-fuzz.sh build/$(FUZZ_PRESET) $(FUZZ_SECONDS)

# Redraws docs/house-ad-interstitial.png and docs/house-ad-rewarded.png (headless, EGL).
ad-screenshots: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target house_ad_screenshots
	./build/dev/app/house_ad_screenshots docs

# Redraws docs/level-at-rest.png, docs/level-examples.png and docs/garments-3-layers.png (headless, EGL), and
# the mask library with its sheet docs/mask-shapes.png (byte-identical when nothing changed).
level-screenshots: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target level_screenshots
	./build/dev/app/level_screenshots docs
	/usr/bin/python3 tools/make_masks.py

# Redraws docs/play-level1-hand.png, docs/play-mid-stroke.png and docs/play-cleared.png: levels played through
# taps and drags at the objects' screen points (headless, EGL).
play-screenshots: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target play_screenshots
	./build/dev/app/play_screenshots docs

# Redraws docs/flow-*.png from the real executable, headless: the HUD mid-level, a level's end, the boss and
# surprise overlays (each in ja, en and cn) and a first run in the EU (load screen, consent dialog, tutorial).
flow-screenshots: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target pellimor
	/usr/bin/python3 tools/flow_screenshots.py build/dev/app/pellimor docs

# Redraws docs/review-overlay-{ja,en,cn}.png, docs/skin-menu-{ja,en,cn}.png and docs/debug-menu.png over the
# real game, headless (EGL), with automatic resolution off.
reward-screenshots: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target reward_screenshots
	./build/dev/app/reward_screenshots docs

# Redraws the praise stickers assets/Fly_Emoji/*.png and their sheet docs/fly-emoji.png (byte-identical when
# nothing changed).
fly-emoji:
	/usr/bin/python3 tools/make_fly_emoji.py

# Proves every shipped level record fair and solvable (tools/level_checker; also part of `make test`).
check-levels: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target level_checker
	./build/dev/tools/level_checker

# The web page in build/web/dist/: index.html, pellimor.js, pellimor.wasm and pellimor.data (the assets),
# built with Debian's emscripten (installed on first use; the preset sets the NODE_PATH it needs).
WEB_PORT ?= 8000

web:
	@bash scripts/install-deps.sh web
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS) --target web_dist

# The page played on an emulated phone in headless Chromium (Debian's package; playwright-core from
# web/package-lock.json): first frame, level 1 cleared by touch, progress kept across a reload, the
# first interstitial closed with a tap, the device services; then the page's faults (web/test-web-faults.mjs:
# audio, saves at a closing tab, touches, no blocking wait, no IndexedDB). Screenshots in build/web/.
test-web: web
	@bash scripts/install-deps.sh web-browser
	test -d web/node_modules/playwright-core || (cd web && npm ci --no-audit --no-fund)
	node web/test-web.mjs --dist build/web/dist --out build/web
	node web/test-web-faults.mjs --dist build/web/dist --out build/web

# The web page's figures beside their goals (bench/web.sh): the bundle, load to first frame in headless
# Chromium, a frame in the page against the release build's; report in build/web/bench-web-report.md.
bench-web: web
	bash bench/web.sh build/web build/release

# Serves build/web/dist/ on this machine only, for a browser at the printed address.
web-serve: web
	@echo "web-serve: http://localhost:$(WEB_PORT)/ (Ctrl-C stops)"
	/usr/bin/python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web/dist

# Every C++ file we write, in every folder.
FORMAT_FILES = $(shell find engine services game app bench tools fuzz packaging \( -name '*.h' -o -name '*.cpp' \) -print)

format:
	clang-format -i $(FORMAT_FILES)

# Fails (and names the files) when a file differs from its clang-format layout.
format-check: deps
	@clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf build
