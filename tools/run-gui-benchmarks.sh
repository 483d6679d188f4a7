#!/usr/bin/env bash
# Builds the program and the benchmarks optimised as shipped (the release preset), then on one
# X server of its own: the start-up to the mapped main window, and the processor time until its
# event loop is idle after the map, against yardstick programs built alone, and level picks in
# the real window timed from outside, from a key sent by XTEST to the last damage over the list;
# offscreen the same picks timed until the list has painted, and picks of a million records
# again and again with the memory each adds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
cd "$top"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target nuvaro gui_bench map_watch plain_window \
  arabic_label_window >/dev/null
build=$top/build-release

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$display_file")

python3 "$top/bench/startup_rounds.py" "$build"
QT_QPA_PLATFORM=xcb "$build/bench/gui_bench" level-pick 2>/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/gui_bench" level-pick 2>/dev/null
QT_QPA_PLATFORM=offscreen "$build/bench/gui_bench" million 2>/dev/null
