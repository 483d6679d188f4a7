#!/usr/bin/env bash
# Cross-builds the core (scale/, calc/ and their tests) for 64-bit Windows with MinGW-w64 and
# runs the tests under Wine. Where the cross compiler or Wine cannot be installed, it says so
# and skips.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
if ! "$top/tools/setup.sh" g++-mingw-w64-x86-64 wine64 googletest; then
  echo "== Windows build SKIPPED: MinGW-w64 or Wine could not be installed on this machine"
  exit 0
fi
echo "== windows build (MinGW-w64, tests under Wine)"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
ctest --preset windows
# The sources only this build compiles; the default build's lint saw the others.
"$top/tools/run-clang-tidy.sh" "$top/build-windows" '_windows\.cpp$'
