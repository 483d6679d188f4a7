#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, in a Wine prefix of the build's own.
set -euo pipefail
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
export WINEPREFIX=${WINEPREFIX:-${TMPDIR:-/tmp}/nuvaro-wine-$(id -u)}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer at the first start
exec "$wine" "$@"
