#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the project's own sources, from the
# compile commands of a build folder (default: build/). Any finding fails.
# Usage: run-clang-tidy.sh [BUILD_FOLDER]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
"$top/tools/setup.sh" clang-tidy
# The benchmarks' loops keep a value on purpose (Google Benchmark's idiom); they are left out.
run-clang-tidy-14 -p "$build" -quiet -j "$(nproc)" "^$top/(scale|calc|ui|app|cli)/" >"$build/clang-tidy.log" 2>&1 ||
  { grep -E "warning:|error:" "$build/clang-tidy.log" || tail -n 30 "$build/clang-tidy.log"; exit 1; }
echo "clang-tidy: no findings"
