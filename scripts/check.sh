#!/usr/bin/env bash
# Builds and runs every test twice: Release, then AddressSanitizer + UBSan; then the fuzzers;
# then the browser build in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
# Many tests wait on wall time (a window's frames, a server's answer): twice as many at once
# as there are cores keeps the cores busy.
test_jobs=$((2 * jobs))
# A compiler cache (scripts/install-deps.sh) serves the precompiled headers too.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# CI has no display or sound card; the window tests draw off-screen.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}

run_suite() {
  local dir=$1; shift
  echo "=== $dir: $*"
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$test_jobs" --timeout 600)
}

run_suite build -DCMAKE_BUILD_TYPE=Release
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DSLOTS_SANITIZE=ON -DSLOTS_BUILD_BENCHMARKS=OFF
# Seven targets at 20 s each, as many at once as there are cores.
bash scripts/fuzz.sh "${SLOTS_FUZZ_SECONDS:-20}"

echo "=== build-web: the page in headless Chromium"
bash scripts/install-deps.sh --web
bash scripts/web-deps.sh
bash scripts/web-build.sh build-web
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
SLOTS_SERVER=build/slots-server node tests/web/run.mjs build-web/web build-web/test
