# Thin wrapper over the CMake presets. `make play` and `make test` install what is missing first.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
PLAY_ARGS ?=

.PHONY: deps play test test-asan test-asan-clang bench fuzz ad-screenshots level-screenshots play-screenshots fly-emoji \
	flow-screenshots \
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

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The unit tests again under clang's sanitizers (coroutine code generation differs between compilers); builds
# only the unit-test executables and what they link.
test-asan-clang: deps
	cmake --preset asan-clang >/dev/null
	cmake --build --preset asan-clang -j $(JOBS) --target unit_tests
	ctest --preset asan-clang -j $(JOBS) -L unit

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	bash bench/run.sh build/release

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets
	bash scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS)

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

# Redraws the praise stickers assets/Fly_Emoji/*.png and their sheet docs/fly-emoji.png (byte-identical when
# nothing changed).
fly-emoji:
	/usr/bin/python3 tools/make_fly_emoji.py

# Proves every shipped level record fair and solvable (tools/level_checker; also part of `make test`).
check-levels: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target level_checker
	./build/dev/tools/level_checker

# Every C++ file we write, in every folder.
FORMAT_FILES = $(shell find engine services game app bench tools fuzz \( -name '*.h' -o -name '*.cpp' \) -print)

format:
	clang-format -i $(FORMAT_FILES)

# Fails (and names the files) when a file differs from its clang-format layout.
format-check: deps
	@clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf build
