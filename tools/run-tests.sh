#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test headless: once as released, once under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the core's tests once more as a Windows
# build under Wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
for preset in default sanitize; do
  echo "== $preset build"
  "$top/tools/build.sh" "$preset"
  ctest --preset "$preset" -j "$(nproc)"
done
"$top/tools/run-windows-tests.sh"
