#!/usr/bin/env bash
# Builds and runs the scale benchmark, then prints each query's cost against the memchr split
# of the same file (and against the raw pass), each pair measured side by side.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh" >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$top/build/bench/scale_bench" --benchmark_out="$out" --benchmark_out_format=json >/dev/null
python3 - "$out" <<'PY'
import json, sys
runs = {b["run_name"].split("/manual_time")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def row(name, size, what, yardstick, goal):
    b = runs[f"{name}/{size}"]
    print(f"{what}, {size:,} records: {b['measured_ms']:.2f} ms against {yardstick} "
          f"{b['yardstick_ms']:.2f} ms, ratio {b['ratio']:.2f}{goal}")
for size in (1000, 10000, 100000, 1000000):
    row("LevelQueryVsSplit", size, "level query", "the memchr split",
        " (goal 1.5)" if size == 100000 else "")
    row("LevelQueryVsRawPass", size, "level query", "the raw pass", "")
    row("LookupByDegreeVsSplit", size, "lookup by degree", "the memchr split", "")
    row("RawPassVsSplit", size, "raw pass", "the memchr split", "")
big, small = runs["LevelQueryVsSplit/1000000"], runs["LevelQueryVsSplit/1000"]
print(f"level query, 1,000,000 against 1,000 records: {big['measured_ms'] / small['measured_ms']:.0f} "
      "times the time (linear: 1000)")
PY
# The scale-file tool over 100,000 and 1,000,000 records: its time grows with the file.
python3 - "$top/build/cli/nuvaro-scale" <<'PY'
import os, statistics, subprocess, sys, tempfile, time
tool = sys.argv[1]
def scale(path, records):
    with open(path, "wb") as out:
        for i in range(records):
            degree = (i // 20) % 30000 + 1
            base = 3000 + 10 * degree
            out.write(f"1\r\n{i % 6 + 1}\r\n{degree}\r\n{base}\r\n400\r\n{base + 400}\r\n150\r\n"
                      f"{base * 0.09:g}\r\n{base + 400 - base * 0.09:g}\r\n200\r\n400\r\n".encode())
with tempfile.TemporaryDirectory() as folder:
    seconds = {}
    for records in (100000, 1000000):
        path = os.path.join(folder, f"awa-{records}")
        scale(path, records)
        runs = []
        for _ in range(5):
            start = time.perf_counter()
            subprocess.run([tool, "check", path], stdout=subprocess.DEVNULL, env={"LC_ALL": "C.UTF-8"})
            runs.append(time.perf_counter() - start)
        seconds[records] = statistics.median(runs)
        print(f"nuvaro-scale check, {records:,} records: {seconds[records] * 1e3:.0f} ms")
    print(f"nuvaro-scale check, 1,000,000 against 100,000 records: "
          f"{seconds[1000000] / seconds[100000]:.1f} times the time (linear: 10)")
PY
