# Two commands matter: `make play` and `make check`. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: deps build play check test test-asan fuzz bench format clean web-deps web serve-web

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/slots $(ARGS)

check: deps
	bash scripts/check.sh

# One half of `make check` each: the Release suite, or the ASan+UBSan suite.
test: build
	cd $(BUILD) && ctest -j $(JOBS) --timeout 600 --output-on-failure

test-asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSLOTS_SANITIZE=ON -DSLOTS_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest -j $(JOBS) --timeout 600 --output-on-failure

bench: build
	bash scripts/bench.sh $(BUILD)

fuzz: deps
	bash scripts/fuzz.sh 60

# Every code folder that exists; a subsystem folder not yet written is skipped.
CODE_DIRS = $(wildcard platform engine core panels lobby machines store online ui scenes app tools tests bench fuzz)

format:
	find $(CODE_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

# The browser build: libraries from Debian's sources (cached outside the checkout), then the page.
web-deps: deps
	@bash scripts/install-deps.sh --web
	bash scripts/web-deps.sh

web: web-deps
	bash scripts/web-build.sh $(BUILD)-web

serve-web: web
	@echo "serving http://127.0.0.1:8080/, compressed (Ctrl+C stops)"
	python3 scripts/serve-web.py $(BUILD)-web/web 8080

clean:
	rm -rf build build-asan build-fuzz build-web
