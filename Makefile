# Two commands matter: `make play` and `make check`. Both install what is missing first.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: deps build play demo check test test-asan fuzz bench format clean web-deps web serve-web

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/slots $(ARGS)

check: deps
	bash scripts/check.sh

bench: build
	bash scripts/bench.sh $(BUILD)

fuzz: deps
	bash scripts/fuzz.sh 60

format:
	find platform engine core panels lobby machines store online ui scenes app tools tests bench fuzz \
	  \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format -i

# The browser build: libraries from Debian's sources (cached outside the checkout), then the page.
web-deps: deps
	@bash scripts/install-deps.sh --web
	bash scripts/web-deps.sh

web: web-deps
	bash scripts/web-build.sh $(BUILD)-web

serve-web: web
	@echo "serving http://127.0.0.1:8080/ (Ctrl+C stops)"
	python3 -m http.server --bind 127.0.0.1 --directory $(BUILD)-web/web 8080

clean:
	rm -rf build build-asan build-fuzz build-web
