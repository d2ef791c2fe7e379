#!/usr/bin/env bash
# Runs every benchmark of a Release build, then prints side by side what a player and a
# designer wait for: start-up, a screen at rest, the simulator, the par sheet.
# The timing runs share one core (BENCH_CORE, default 2) so their ratios hold while the
# machine is busy. YARDSTICK names a program that prints "N M spins/s" (a minimal spin
# loop, say) for the simulator to be compared with in the same run.
set -euo pipefail
build=${1:-build}
core=${BENCH_CORE:-2}
pin=()
if command -v taskset > /dev/null; then pin=(taskset -c "$core"); fi
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

run() {  # name, command...: shows the output, keeps its summary line
  echo "=== $1"
  shift
  "$@" | while IFS= read -r line; do
    echo "$line"
    if [[ $line == summary:* ]]; then echo "${line#summary: }" >> "$summary"; fi
  done
}

run bench_startup "${pin[@]}" "$build/bench/bench_startup"
run bench_rest "${pin[@]}" "$build/bench/bench_rest"
read -r -a yardstick <<< "${YARDSTICK:-}"
if [ ${#yardstick[@]} -gt 0 ]; then
  run bench_base_spin "${pin[@]}" "$build/bench/bench_base_spin" --rounds 7 --spins 10000000 -- "${yardstick[@]}"
else
  run bench_base_spin "${pin[@]}" "$build/bench/bench_base_spin"
fi
run bench_par_sheet "${pin[@]}" "$build/bench/bench_par_sheet"
for b in "$build"/bench/bench_*; do
  case "$(basename "$b")" in
    bench_startup | bench_rest | bench_base_spin | bench_par_sheet) continue ;;
  esac
  echo "=== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
done

echo
echo "=== side by side (one core: $core; load average $(cut -d' ' -f1-3 /proc/loadavg))"
cat "$summary"
