#!/usr/bin/env bash
# Runs every benchmark of a Release build.
set -euo pipefail
build=${1:-build}
for b in "$build"/bench/bench_*; do
  echo "=== $(basename "$b")"
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
done
