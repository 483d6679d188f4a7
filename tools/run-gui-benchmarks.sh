#!/usr/bin/env bash
# The program's start-up to its first painted main window, against the same window built from
# form1.ui alone and against a plain Qt program showing one empty window, offscreen and on an X
# server; its peak memory against the plain program; and level picks in the real window. The
# start-up runs go in rounds of one run of each side, so that all sides see the same machine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh" >/dev/null
bench=$top/build/bench/gui_bench
pairs=$top/bench/startup_pairs.py
python3 "$pairs" "$bench" offscreen
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" python3 "$pairs" "$bench" xcb
fi
QT_QPA_PLATFORM=offscreen "$bench" level-pick 2>/dev/null
QT_QPA_PLATFORM=offscreen "$bench" million 2>/dev/null
