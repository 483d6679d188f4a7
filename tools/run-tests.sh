#!/usr/bin/env bash
# Sets up the machine, checks that every source keeps .clang-format's layout, then builds (every
# warning an error) and runs every test headless: once as released, with clang-tidy over the
# sources, the fuzzers and every header they include, once under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the core's tests once more as a Windows build under Wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
echo "== format"
"$top/tools/setup.sh" clang-format
find . \( -path './build*' -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror || { echo "format: clang-format -i the files above"; exit 1; }
for preset in default sanitize; do
  echo "== $preset build"
  "$top/tools/build.sh" "$preset"
  ctest --preset "$preset" -j "$(nproc)"
  if [ "$preset" = default ]; then
    "$top/tools/run-clang-tidy.sh" "$top/build"
    # The fuzzers build with clang alone (tools/run-fuzzers.sh); their compile commands suffice.
    cmake --preset fuzz >/dev/null
    "$top/tools/run-clang-tidy.sh" "$top/build-fuzz" "^$top/fuzz/"
  fi
done
"$top/tools/run-windows-tests.sh"
