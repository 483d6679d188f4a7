#!/usr/bin/env bash
# Sets up only what building and running the program needs, builds the program and the
# scale-file tool (build-program/cli/nuvaro-scale) quietly, and starts the program with the
# scale file beside it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh" build-essential cmake qt6-base-dev qt6-base-dev-tools libgl-dev libcsv-dev \
  qt6-translations-l10n fonts-dejavu-core fonts-dejavu-extra fonts-hosny-amiri xvfb xauth
build=$top/build-program
echo "Building the program and nuvaro-scale in $build ..."
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DNUVARO_BENCHMARKS=OFF >"$build.log" 2>&1 &&
  cmake --build "$build" -j "$(nproc)" --target nuvaro nuvaro-scale >>"$build.log" 2>&1 ||
  { tail -n 30 "$build.log"; echo "the build failed: see $build.log"; exit 1; }
program=$build/app/nuvaro
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the program runs on a virtual one (xvfb-run). Press Ctrl+C to stop it."
  exec xvfb-run -a "$program"
fi
exec "$program"
