#!/usr/bin/env bash
# Sets up the machine, builds, and starts the program with the scale file beside it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh"
program=$top/build/app/nuvaro
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$program"
fi
exec "$program"
