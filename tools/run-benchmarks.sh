#!/usr/bin/env bash
# Builds the scale benchmarks and the tool optimised as shipped (the release preset), then
# prints each query against the memchr split and the SIMD count of the same file, and the
# scale-file tool against yardstick programs built alone: every measure with its yardstick,
# its ratio and its goal.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
cd "$top"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target scale_bench split_lines nuvaro-scale \
  >/dev/null
build=$top/build-release
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bench/scale_bench" --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
python3 - "$out" <<'PY'
import json, sys
runs = {b["run_name"].split("/min_time")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
for name, what in (("LevelQuery", "level query"), ("LookupByDegree", "lookup by degree")):
    for size in (1000, 10000, 100000, 1000000):
        b = runs[f"{name}/{size}"]
        level = name == "LevelQuery" and size >= 100000
        print(f"{what}, {size:,} records: {b['measured_ms']:.2f} ms against the memchr split "
              f"{b['split_ms']:.2f} ms, ratio {b['ratio_split']:.2f}"
              f"{' (goal <= 1.0)' if level else ' (no goal)'}; against the SIMD count "
              f"{b['simd_ms']:.2f} ms, ratio {b['ratio_simd']:.2f}"
              f"{' (goal <= 4)' if level else ' (no goal)'}; per round: {b['label']}")
PY
python3 "$top/bench/tool_rounds.py" "$build"
