#!/usr/bin/env bash
# Sets up the machine and builds the project with a CMake preset (default: "default", into build/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
"$top/tools/setup.sh"
cd "$top"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
