#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine, in a Wine prefix of the user's own.
# Usage: wine-run.sh [--dlls FOLDER]... [--qtest] PROGRAM [ARGUMENT]...
# Each --dlls folder (Qt's bin, say) is searched for DLLs, after MinGW's own run time. With
# --qtest the program is a QtTest one: its log, which Qt on Windows sends to the debugger when
# no console is attached, goes to a file printed afterwards.
set -euo pipefail
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
# Wine makes a prefix only inside a folder its user owns, which /tmp is not but for root.
own=${TMPDIR:-/tmp}/nuvaro-wine-$(id -u)
mkdir -p -m 700 "$own"
export WINEPREFIX=${WINEPREFIX:-$own/prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer at the first start
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# Programs started at once in a prefix not made yet (the tests, by ctest -j) would each set it
# up and find it half made: one makes it, waiting until all it started has ended, and the
# others wait for it.
exec 9>>"$own/prefix.lock"
flock 9
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 || true
  "$wineserver" -w
fi
flock -u 9
exec 9>&-
dlls=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
qtest=
while :; do
  case ${1:-} in
    --dlls) dlls+=("$2"); shift 2 ;;
    --qtest) qtest=1; shift ;;
    *) break ;;
  esac
done
# Wine keeps Qt's variables (QT_QPA_PLATFORM and its kin) from Windows programs unless they
# come with its own prefix.
while IFS= read -r name; do export "WINE$name=${!name}"; done < <(compgen -e | grep '^QT_' || true)
# Wine reads Windows paths; drive Z: is the Unix root.
windows_path() { local path=$1; echo "Z:${path//\//\\}"; }
path=
for folder in "${dlls[@]}"; do path+="$(windows_path "$folder");"; done
# No empty entry: Wine's cmd ends its search of the PATH at the first one.
path+=${WINEPATH:-}
export WINEPATH="${path%;}"
[ -n "$qtest" ] || exec "$wine" "$@"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$wine" "$@" -o "$(windows_path "$log"),txt" || status=$?
cat "$log"
exit "$status"
