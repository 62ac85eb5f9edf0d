# The two commands of the README. `make play` and `make test` each set the machine up first.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: play test setup build build-asan test-fast bench format clean

play: setup build
	./$(BUILD)/ballspire

test: setup build build-asan
	@bash scripts/run-tests $(BUILD) $(ASAN_BUILD)

setup:
	@bash scripts/setup

build:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan:
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBALLSPIRE_SANITIZE=ON -DBALLSPIRE_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# Only the optimised build's tests (quicker while working).
test-fast: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Formats every C++ file the way .clang-format says.
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
