# Thin wrapper over the CMake presets. `make play` and `make test` install what is missing first.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 20
PLAY_ARGS ?=

.PHONY: deps play test test-asan test-asan-clang bench fuzz ad-screenshots level-screenshots check-levels format clean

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

# The unit tests again under clang's sanitizers (coroutine code generation differs between compilers).
test-asan-clang: deps
	cmake --preset asan-clang >/dev/null
	cmake --build --preset asan-clang -j $(JOBS)
	ctest --preset asan-clang -j $(JOBS) -L unit

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	bash bench/run.sh build/release

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/run-fuzz.sh build/fuzz $(FUZZ_SECONDS)

# Redraws docs/house-ad-interstitial.png and docs/house-ad-rewarded.png (headless, EGL).
ad-screenshots: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target house_ad_screenshots
	./build/dev/app/house_ad_screenshots docs

# Redraws docs/level-at-rest.png, docs/level-examples.png and docs/garments-3-layers.png (headless, EGL).
level-screenshots: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target level_screenshots
	./build/dev/app/level_screenshots docs

# Proves every shipped level record fair and solvable (tools/level_checker; also part of `make test`).
check-levels: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS) --target level_checker
	./build/dev/tools/level_checker

format:
	find engine app bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
