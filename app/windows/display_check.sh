#!/usr/bin/env bash
# Starts the Windows program, as unpacked from its zip, under Wine on a real X server (Xvfb)
# with Qt's windows platform and an Arabic locale (so Wine's ANSI code page is 1256), walks it
# by keyboard from the job to a pension, saves the statement as a PDF, visits the contractors
# and the about window and comes back, and saves a screenshot of each. Fails when the program
# does not come up or ends on the way.
# Usage: display_check.sh STAGED_FOLDER SCREENSHOT_FOLDER
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
staged=$(realpath "$1")
shots=$(realpath -m "$2")
for tool in xvfb-run xdotool /usr/bin/import pdftoppm; do
  if ! command -v "$tool" >/dev/null; then
    echo "Wine display check skipped: $tool is not installed"
    exit 0
  fi
done
work=$(dirname "$shots")/display-check
rm -rf "$work" "$shots"
mkdir -p "$work" "$shots"
cp -r "$staged" "$work/Nuvaro"  # a program folder whose path names no "temp"
# Teacher level 1, degrees 1 to 3, as the scale file holds them: eleven CR LF lines a record.
for degree in 1 2 3; do
  base=$((4000 + 150 * (degree - 1)))
  printf '%s\r\n' 1 1 "$degree" "$base" 400 $((base + 400)) 150 360 $((base + 40)) 175 350
done >"$work/Nuvaro/awa"
mkdir -p "$work/home"
# A home of its own: Wine links the account's Documents folder into the prefix.
export WINEPREFIX=$work/wine HOME=$work/home LANG=ar_SA.UTF-8 LC_ALL=ar_SA.UTF-8 work shots top
"$top/tools/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1 || true  # the prefix, made beforehand
/usr/lib/wine/wineserver -w
xvfb-run -a -s "-screen 0 1000x700x24" bash -euo pipefail -c '
  "$top/tools/wine-run.sh" "$work/Nuvaro/nuvaro.exe" >"$work/log" 2>&1 &
  pid=$!
  alive() { kill -0 "$pid" 2>/dev/null || { echo "the program ended early:"; cat "$work/log"; exit 1; }; }
  # Without a window manager nothing else gives a new window the keys.
  # Wine makes and drops windows of its own meanwhile, and xdotool gives up on one that goes
  # while it looks: so ask again, for a minute at most.
  focus() {
    local id tries
    for tries in $(seq 60); do
      id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1) || true
      if [ -n "$id" ]; then
        sleep 1
        xdotool windowfocus --sync "$id" 2>/dev/null && { sleep 0.5; return; }
      fi
      sleep 1
    done
    echo "no window named $1 came up"
    cat "$work/log"
    exit 1
  }
  key() { xdotool key "$@"; sleep 0.5; alive; }
  shot() { /usr/bin/import -window root "$shots/$1.png"; }
  focus "^Nuvaro$"
  shot main
  key Down                 # the first focus is the job list: the teacher
  key Tab Down             # the level list: the first level
  shot main-list
  key Tab Left             # the views: the details, to the left of the list
  key Tab Tab Down         # past the search types to the degrees: degree 1
  key Tab Tab Down         # past the liquidation to the pension: 20 years
  shot main-pension
  key Tab Tab              # past the award to the caption of the row on show
  key shift+F10            # its menu
  key Down Down Return     # save as PDF
  sleep 1
  shot pdf-message
  key Return               # the confirmation
  focus "^Nuvaro$"
  pdf=$(find -L "$WINEPREFIX/drive_c/users" -path "*Documents*" -name "*.pdf" | head -n 1)
  [ -n "$pdf" ] || { echo "no PDF of the statement was saved"; exit 1; }
  pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$pdf" "$shots/statement-pdf-page1"
  # The links by the mouse, where the main window shows them (no window manager moves it).
  click() { xdotool mousemove "$1" "$2" click 1; sleep 1; alive; }
  click 241 117            # the contractors link
  focus "المتعاقدين"
  xdotool type 4000; sleep 0.5   # the first focus is the salary
  key Tab Tab Tab Return   # past the contract type and the mandate to the housing
  shot contractors
  key Tab Tab Tab Tab Return   # past the transport, the end of service and the years: back
  focus "^Nuvaro$"
  shot main-again
  # The about link, where the main window shows it; the about window carries the same title,
  # so it is told by its size. Its first focus is "رجوع".
  width() { { xdotool search --onlyvisible --name "^Nuvaro$" getwindowgeometry %@ 2>/dev/null ||
    true; } | sed -n "s/.*Geometry: \([0-9]*\)x.*/\1/p" | tail -n 1; }
  main=$(xdotool search --onlyvisible --name "^Nuvaro$" 2>/dev/null | tail -n 1)
  main_width=$(width)
  xdotool mousemove --window "$main" 122 40 click 1
  sleep 2
  alive
  [ "$(width)" != "$main_width" ] || { echo "the about window did not come up"; exit 1; }
  focus "^Nuvaro$"
  shot about
  key Return
  sleep 1
  [ "$(width)" = "$main_width" ] || { echo "the about window did not go back"; exit 1; }
  alive
  kill "$pid"
'
/usr/lib/wine/wineserver -k || true
echo "screenshots in $shots"
