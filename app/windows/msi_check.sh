#!/usr/bin/env bash
# Installs the MSI under Wine in a Wine prefix of its own, as an administration would: the
# program lands in Program Files with its scale file and its Start-menu shortcut, the installed
# tool reads that scale file and changes it, keeping its history, a newer version keeps the
# changed scale file and its history, and the uninstall takes the program away and leaves the
# administration's file and its history.
# Usage: msi_check.sh BUILD VERSION   (VERSION: of BUILD/nuvaro-VERSION-windows-x64.msi)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(realpath "$1")
version=$2
work=$build/msi-check
export WINEPREFIX=$work/wine
rm -rf "$work"
mkdir -p "$work"
# Each step waits until Wine has ended every process of the prefix, the installer's too.
wine() {
  local status=0
  "$top/tools/wine-run.sh" "$@" || status=$?
  /usr/lib/wine/wineserver -w
  return "$status"
}
windows() { echo "Z:${1//\//\\}"; }
installed="$WINEPREFIX/drive_c/Program Files/Nuvaro"
fail() { echo "MSI check: $*"; exit 1; }
# Whether the text on standard input has a line that grep, given these arguments, matches. It
# reads all of it: `grep -q` stops at the first match, and a writer cut short ends with SIGPIPE,
# which pipefail counts as the whole pipeline failing.
holds() {
  local text
  text=$(cat)
  grep -q "$@" <<<"$text"
}

wine msiexec /i "$(windows "$build/nuvaro-$version-windows-x64.msi")" /qn
for file in nuvaro.exe nuvaro-scale.exe awa Qt6Core.dll platforms/qwindows.dll \
  styles/qwindowsvistastyle.dll translations/qtbase_ar.qm LICENSES/Qt-LGPL-3.0.txt; do
  [ -f "$installed/$file" ] || fail "$file was not installed"
done
cmp -s "$installed/awa" "$top/data/awa" || fail "the installed scale file is not the demonstration one"
msi=$build/nuvaro-$version-windows-x64.msi
msiinfo export "$msi" Shortcut | holds $'\tnuvaro|نوفارو\t.*\tسلالم الرواتب' ||
  fail "the MSI's shortcut is not named نوفارو with its description"
find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'نوفارو.lnk' | holds . ||
  fail "no Start-menu shortcut named نوفارو"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
  tr -d '\r' | holds "DisplayVersion.*$version" || fail "no uninstall entry of version $version"
wine "C:\\Program Files\\Nuvaro\\nuvaro-scale.exe" check "C:\\Program Files\\Nuvaro\\awa" \
  >"$work/installed-check.txt" || fail "the installed tool does not read its scale file"

# The tool at hand in a new command prompt: the install folder is on the system PATH. Wine's
# cmd answers 0 for a command it cannot find and passes on no output of its child here, so the
# proof is a file that only the tool writes.
on_path() {
  rm -f "$WINEPREFIX/drive_c/path-check.csv"
  wine cmd /c nuvaro-scale --version >/dev/null 2>&1 || return 1
  wine cmd /c nuvaro-scale to-csv "C:\\Program Files\\Nuvaro\\awa" -o 'C:\path-check.csv' \
    >/dev/null 2>&1 || return 1
  [ -s "$WINEPREFIX/drive_c/path-check.csv" ]
}
wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v PATH |
  tr -d '\r' | holds -F 'C:\Program Files\Nuvaro\' || fail "the install folder is not on the system PATH"
on_path || fail "nuvaro-scale does not run from a new command prompt after the install"

# The administration's own file, changed by the installed tool, which keeps the version it
# replaces in awa.history beside it; then a newer version over them.
printf '1\r\n1\r\n1\r\n5000\r\n400\r\n5400\r\n150\r\n360\r\n5040\r\n175\r\n350\r\n' >"$installed/awa"
cp "$installed/awa" "$work/own-awa-before"
wine "C:\\Program Files\\Nuvaro\\nuvaro-scale.exe" set "C:\\Program Files\\Nuvaro\\awa" \
  --job 1 --level 1 --degree 1 --base 5100 >"$work/installed-set.txt" 2>&1 ||
  fail "the installed tool does not change its scale file: $(tr -d '\r' <"$work/installed-set.txt")"
cp "$installed/awa" "$work/own-awa"
history=$installed/awa.history
# The history as it stands: the version replaced, byte for byte, and its index; with the tool
# at hand, its listing names the change.
history_kept() {
  cmp -s "$history/awa.1" "$work/own-awa-before" || fail "$1 the history lost the version replaced"
  [ -s "$history/index" ] || fail "$1 the history lost its index"
  [ "$2" = files ] && return
  wine "C:\\Program Files\\Nuvaro\\nuvaro-scale.exe" history "C:\\Program Files\\Nuvaro\\awa" \
    >"$work/installed-history.txt" 2>&1 || fail "$1 the installed tool does not list the history"
  tr -d '\r' <"$work/installed-history.txt" | holds $'^1\t.*\tnuvaro-scale set .* --base 5100\t' ||
    fail "$1 the history does not list the change: $(tr -d '\r' <"$work/installed-history.txt")"
}
history_kept "after the change," listed
newer=$work/nuvaro-$version.1-windows-x64.msi
"$here/package.sh" "$build" "$version.1" "$work" >/dev/null 2>&1
wine msiexec /i "$(windows "$newer")" /qn
cmp -s "$installed/awa" "$work/own-awa" || fail "the upgrade overwrote the scale file"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
  tr -d '\r' | holds "DisplayVersion.*$version\.1" || fail "the upgrade left the old version"
[ -f "$installed/nuvaro.exe" ] || fail "the upgrade removed the program"
history_kept "after the upgrade," listed

wine msiexec /x "$(windows "$newer")" /qn
[ ! -f "$installed/nuvaro.exe" ] || fail "the uninstall left the program"
cmp -s "$installed/awa" "$work/own-awa" || fail "the uninstall took the administration's file"
history_kept "after the uninstall," files
! on_path || fail "nuvaro-scale still runs from a command prompt after the uninstall"
wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v PATH |
  tr -d '\r' | holds -i 'Nuvaro' && fail "the uninstall left the install folder on the PATH"

# The installer's windows, for a person who double-clicks the MSI, and a basic install (/qb).
for table in Dialog Control ControlEvent ControlCondition EventMapping TextStyle; do
  msiinfo tables "$msi" | tr -d '\r' | holds -x "$table" || fail "the MSI has no $table table"
done
for dialog in WelcomeDlg LicenseDlg FolderDlg ProgressDlg ExitDlg UserExitDlg FatalErrorDlg; do
  msiinfo export "$msi" Dialog | holds "^$dialog"$'\t' || fail "the MSI has no dialog $dialog"
done
wine msiexec /i "$(windows "$msi")" /qb
[ -f "$installed/nuvaro.exe" ] || fail "a basic install (/qb) did not install the program"
wine msiexec /x "$(windows "$msi")" /qb
[ ! -f "$installed/nuvaro.exe" ] || fail "a basic uninstall (/qb) left the program"
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
  # Clicked through by its keys on a real X server: welcome, the licence accepted, the
  # folder, the progress, the end; each window saved as a screenshot.
  shots=$build/screenshots-installer
  rm -rf "$shots" && mkdir -p "$shots"
  export top shots installed msi_windows="$(windows "$msi")"
  xvfb-run -a -s "-screen 0 1000x700x24" bash -euo pipefail -c '
    "$top/tools/wine-run.sh" msiexec /i "$msi_windows" >/dev/null 2>&1 &
    pid=$!
    # Every window of the installer has its title; a new one takes a moment to come.
    step() {
      local id tries
      for tries in $(seq 30); do
        sleep 2
        id=$(xdotool search --onlyvisible --name "تثبيت نوفارو" 2>/dev/null | tail -n 1) || true
        [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null && break
      done
      /usr/bin/import -window root "$shots/$1.png"
      shift
      xdotool key "$@"
    }
    step 1-welcome Return            # "التالي"
    step 2-licence Tab space         # from the licence text to "أوافق"
    step 3-licence-accepted Return   # "التالي", now enabled
    step 4-folder Return             # "تثبيت"
    for tries in $(seq 60); do [ -f "$installed/nuvaro.exe" ] && break; sleep 1; done
    sleep 3
    step 5-end Return                # "إنهاء"
    wait "$pid"
  '
  /usr/lib/wine/wineserver -w
  [ -f "$installed/nuvaro.exe" ] || fail "the installer clicked through did not install the program"
  wine msiexec /x "$(windows "$msi")" /qn
fi
echo "MSI check: install with its Arabic shortcut and the tool on the PATH, upgrade keeping the" \
  "scale file and its history, uninstall leaving them, the installer's windows clicked through," \
  "and a basic install under Wine"
