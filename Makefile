# The two commands of the README (also ./play and ./test, which need no make). `make play` and
# `make test` each set the machine up first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
# Where `make install` puts the game; DESTDIR (empty) stages it under another root for packaging.
PREFIX ?= /usr/local

.PHONY: play test setup build build-asan test-fast bench format clean install uninstall deb screenshots stress fuzz web test-web

play: setup build
	./$(BUILD)/ballspire

test: setup build build-asan web
	@bash scripts/run-tests $(BUILD) $(ASAN_BUILD)
	@$(MAKE) --no-print-directory test-web

# The browser build's smoke test alone: headless Chromium on software GL plays it from the splash
# to a race and back (tests/web/smoke.mjs), and prints the page's timings.
test-web: web
	@echo "== the browser build in headless Chromium"
	@node --experimental-websocket --no-warnings tests/web/smoke.mjs $(WEB_BUILD)

setup:
	@sh scripts/setup

build:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan:
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBALLSPIRE_SANITIZE=ON -DBALLSPIRE_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The browser build in $(WEB_BUILD)/ (ballspire.html and what it loads; README "In a browser"):
# emscripten, the web libraries built from Debian's sources into a cache outside the checkout
# (scripts/build-web-deps), and the assets the desktop build generated.
WEB_BUILD ?= build-web
web: setup build
	@prefix=$$(bash scripts/build-web-deps | tail -n 1) && \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DBALLSPIRE_WEB_PREFIX="$$prefix" -DBALLSPIRE_WEB_ASSETS="$(abspath $(BUILD))/assets" >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# Only the optimised build's tests (quicker while working).
test-fast: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# The game, its assets, desktop entry, metainfo, icons and manual page under PREFIX.
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" cmake -DPREFIX="$(PREFIX)" -P $(BUILD)/uninstall.cmake

# A .deb in $(BUILD)/, its dependencies worked out from the binary: apt-get install ./$(BUILD)/ballspire_*.deb
deb: build
	@cd $(BUILD) && cpack -G DEB

# The pictures the AppStream metainfo shows, rendered into $(BUILD)/screenshots/.
screenshots: build
	@cmake --build $(BUILD) --target screenshots

# Formats every C++ file the way .clang-format says.
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)

# The long attacks (not part of `make test`, which runs short forms of each): hundreds of kills,
# thousands of damaged saves and a million runs of every fuzzer, built with clang's libFuzzer
# under AddressSanitizer and UndefinedBehaviorSanitizer in $(FUZZ_BUILD).
FUZZ_BUILD ?= build-fuzz
STRESS_KILLS ?= 500
STRESS_FILES ?= 5000
FUZZ_RUNS ?= 1000000

fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBALLSPIRE_SANITIZE=ON \
	  -DBALLSPIRE_FUZZ=ON -DBALLSPIRE_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target stress_tools

stress: fuzz
	@bash tests/stress/run-stress $(FUZZ_BUILD) $(STRESS_KILLS) $(STRESS_FILES) $(FUZZ_RUNS)
