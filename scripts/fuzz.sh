#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for N seconds on its seeds:
# fuzz/corpus/NAME, plus the shipped files a target reads (below). The total is about
# N times the number of targets, after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shopt -s nullglob
targets=(fuzz/*.cpp)
[ ${#targets[@]} -eq 0 ] && { echo "no fuzz targets"; exit 0; }
names=()
for src in "${targets[@]}"; do names+=("$(basename "$src" .cpp)"); done
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSLOTS_BUILD_FUZZERS=ON -DSLOTS_BUILD_TESTS=OFF -DSLOTS_BUILD_BENCHMARKS=OFF -DSLOTS_BUILD_SDL=OFF
# The targets and what they link, not the game, its scenes and the servers.
cmake --build build-fuzz -j "$(nproc)" --target "${names[@]/#/fuzz_}"

# The shipped files each target reads, found afresh every run so new ones are seeds too.
shipped() {
  case $1 in
    machine_data) echo assets/machines/*.json tests/data/*.json ;;
    script) echo tests/*/*.script ;;
  esac
}

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# One target per core at a time, each with its own log, shown when it ends.
fuzz_one() {
  local name=$1 work=build-fuzz/corpus/$1 seeds=build-fuzz/seeds/$1
  rm -rf "$seeds"
  mkdir -p "$work" "$seeds"
  [ -d "fuzz/corpus/$name" ] && cp fuzz/corpus/"$name"/* "$seeds"/
  for f in $(shipped "$name"); do cp "$f" "$seeds/$(echo "$f" | tr / _)"; done
  echo "=== fuzz_$name for ${seconds}s on $(ls "$seeds" | wc -l) seeds"
  ./build-fuzz/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    "$work" "$seeds"
}
echo "=== ${#targets[@]} fuzz targets, ${seconds}s each"
mkdir -p build-fuzz/logs
failed=0
running=()
finish() {  # waits for the oldest run and shows its log
  local pid=${running[0]%%:*} name=${running[0]#*:}
  running=("${running[@]:1}")
  if ! wait "$pid"; then failed=1; fi
  cat "build-fuzz/logs/$name.log"
}
for name in "${names[@]}"; do
  [ ${#running[@]} -ge "$(nproc)" ] && finish
  fuzz_one "$name" >"build-fuzz/logs/$name.log" 2>&1 &
  running+=("$!:$name")
done
while [ ${#running[@]} -gt 0 ]; do finish; done
exit $failed
