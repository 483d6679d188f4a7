#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds (default 60),
# starting from the seed corpus in fuzz/corpus. A crash, a hang or a sanitizer report fails.
# Usage: run-fuzzers.sh [SECONDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$top/build-fuzz
"$top/tools/setup.sh"
cd "$top"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
for target in scale_scan numbers_text record_rewrite scale_csv scale_diff; do
  corpus=$build/corpus/$target
  mkdir -p "$corpus" "$build/crashes"
  cp -n "$top/fuzz/corpus/$target"/* "$corpus"/
  echo "== ${target}_fuzz for ${seconds} s"
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/${target}-" -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
done
echo "every fuzzer ran clean"
