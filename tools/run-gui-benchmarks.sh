#!/usr/bin/env bash
# The program's start-up to its first painted main window and its peak memory, each against a
# plain Qt Widgets program that shows one empty window, and a level pick on a 10,000-record
# scale file against two raw passes, all measured in this one run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh"
bench=$top/build/bench/gui_bench
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
runs=15
measure() {  # prints the median seconds and the median peak kilobytes of $runs runs
  python3 - "$bench" "$1" "$runs" <<'PY'
import statistics, subprocess, sys, time
bench, mode, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
seconds, kilobytes = [], []
for _ in range(runs):
    start = time.perf_counter()
    run = subprocess.run(["/usr/bin/time", "-f", "%M", bench, mode], capture_output=True, text=True)
    seconds.append(time.perf_counter() - start)
    kilobytes.append(float(run.stderr.strip().splitlines()[-1]))
print(statistics.median(seconds), statistics.median(kilobytes))
PY
}
read -r min_time min_memory < <(measure minimal)
read -r prog_time prog_memory < <(measure program)
python3 - "$min_time" "$min_memory" "$prog_time" "$prog_memory" <<'PY'
import sys
mt, mm, pt, pm = map(float, sys.argv[1:])
print(f"start-up to first paint: program {pt:.3f} s, minimal {mt:.3f} s, ratio {pt / mt:.2f} (goal 1.3)")
print(f"peak memory: program {pm / 1024:.1f} MB, minimal {mm / 1024:.1f} MB, ratio {pm / mm:.2f} (goal 1.2)")
PY
"$bench" level-pick | sed 's/$/ (goal 3)/'
