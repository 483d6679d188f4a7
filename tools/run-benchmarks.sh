#!/usr/bin/env bash
# Builds and runs the scale benchmark, then prints each query's cost against the raw pass.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$top/build/bench/scale_bench" --benchmark_out="$out" --benchmark_out_format=json
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]}
print("\nrecords   query            cost / raw pass")
for size in (1000, 10000, 100000):
    raw = runs[f"RawPass/{size}"]
    for query in ("LevelQuery", "LookupByDegree"):
        print(f"{size:>7}   {query:<15}  {runs[f'{query}/{size}'] / raw:5.2f}")
big, small = runs["LevelQuery/100000"], runs["LevelQuery/1000"]
print(f"level query, 100000 against 1000 records: {big / small:.0f} times the time (linear: 100)")
print("goal: the level query at 100000 records within 2 times the raw pass")
PY
