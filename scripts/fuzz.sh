#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for N seconds on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shopt -s nullglob
targets=(fuzz/*.cpp)
[ ${#targets[@]} -eq 0 ] && { echo "no fuzz targets"; exit 0; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSLOTS_BUILD_FUZZERS=ON -DSLOTS_BUILD_TESTS=OFF -DSLOTS_BUILD_BENCHMARKS=OFF -DSLOTS_BUILD_SDL=OFF
cmake --build build-fuzz -j "$(nproc)"
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
  echo "=== fuzz_$name for ${seconds}s"
  ./build-fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -print_final_stats=1 "$work" "${seeds[@]}"
done
