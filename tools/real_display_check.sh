#!/usr/bin/env bash
# Starts the real program on a real X server (Xvfb) with a small fixture scale file, walks it
# through its three windows with the keyboard and mouse, and saves a screenshot of each for a
# person to look at. Fails when the program does not come up or ends on the way.
# Usage: real_display_check.sh PROGRAM SCREENSHOT_FOLDER
set -euo pipefail
program=$1
shots=$2
for tool in xvfb-run xdotool /usr/bin/import pdftoppm; do
  if ! command -v "$tool" >/dev/null; then
    echo "real-display check skipped: $tool is not installed"
    exit 0
  fi
done
mkdir -p "$shots"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$program" "$folder/nuvaro"
# Teacher level 1, degrees 1 to 3, as the scale file holds them: eleven CR LF lines a record.
for degree in 1 2 3; do
  base=$((4000 + 150 * (degree - 1)))
  printf '%s\r\n' 1 1 "$degree" "$base" 400 $((base + 400)) 150 360 $((base + 40)) 175 350
done >"$folder/awa"

# The window's X class must be the one the desktop entry names, or a desktop cannot match the
# window to its launcher.
class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../app/install/org.example.nuvaro.desktop")
export folder shots class
export QT_QPA_PLATFORM=xcb  # a real X server, whatever the tests around it use
export HOME=$folder         # the documents folder the PDF goes to
mkdir -p "$folder/Documents"
xvfb-run -a -s "-screen 0 900x600x24" bash -euo pipefail -c '
  "$folder/nuvaro" 2>"$folder/log" &
  pid=$!
  alive() { kill -0 "$pid" 2>/dev/null || { echo "the program ended early:"; cat "$folder/log"; exit 1; }; }
  window() {
    timeout 30 xdotool search --sync --onlyvisible --name "$1" >/dev/null ||
      { echo "no window named $1 came up"; exit 1; }
    sleep 0.5
  }
  # The program places its windows itself; without a window manager they stay there.
  at() { ox=$1; oy=$2; }
  click() { xdotool mousemove $((ox + $1)) $((oy + $2)) click 1; sleep 0.4; alive; }
  key() { xdotool key "$@"; sleep 0.4; alive; }
  shot() { /usr/bin/import -window root "$shots/$1.png"; }

  window "^Nuvaro$"; at 43 56
  xdotool search --onlyvisible --classname "^${class:-none}\$" >/dev/null ||
    { echo "the main window is not of the X class \"$class\" that the desktop entry names"; exit 1; }
  click 500 26; key Down Up          # job list: the teacher
  click 500 50; key Down Up          # level list: the first level
  shot main-list
  click 300 150; key shift+F10 Down Down Return   # the menu of the list: save as PDF
  window "حفظ بصيغة PDF"
  shot save-dialog
  key Return                         # the save dialog: the proposed name in the documents
  key Return                         # the confirmation
  pdf=$(ls "$HOME"/Documents/*.pdf 2>/dev/null | head -n 1)
  [ -n "$pdf" ] || { echo "no PDF of the list was saved"; exit 1; }
  pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$pdf" "$shots/list-pdf-page1"
  click 280 41                       # details view
  click 500 74; key Down             # degree 1
  click 190 278; key Down Down Down  # pension for 22 years
  shot main-details
  click 200 37                       # contractors link
  window "المتعاقدين"; at 191 123
  click 50 50; xdotool type 4000; sleep 0.3
  click 240 117; click 240 91; click 50 91
  click 30 270; key Down             # years of service: end of service at once
  shot contractors
  click 270 275                      # back
  window "^Nuvaro$"; at 43 56
  click 122 37                       # about link
  window "^Nuvaro$"
  shot about
  alive
  kill "$pid"
'
# Once more by keyboard alone, under a dark desktop theme: from the job to a pension, the
# statement's PDF from its menu through the save dialog, and the contractors window from the
# salary to the housing.
export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
rm -f "$HOME"/Documents/*.pdf
xvfb-run -a -s "-screen 0 900x600x24" bash -euo pipefail -c '
  "$folder/nuvaro" 2>"$folder/log" &
  pid=$!
  alive() { kill -0 "$pid" 2>/dev/null || { echo "the program ended early:"; cat "$folder/log"; exit 1; }; }
  # Without a window manager nothing else gives a new window the keys.
  focus() {
    local id
    id=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | tail -n 1)
    [ -n "$id" ] || { echo "no window named $1 came up"; exit 1; }
    sleep 0.8
    xdotool windowfocus --sync "$id"
    sleep 0.3
  }
  key() { xdotool key "$@"; sleep 0.3; alive; }
  focus "^Nuvaro$"
  key Down                 # the first focus is the job list: the teacher
  key Tab Down             # the level list: the first level
  key Tab Left             # the views: the details, to the left of the list
  key Tab Tab Down         # past the search types to the degrees: degree 1
  key Tab Tab Down         # past the liquidation to the pension: 20 years
  /usr/bin/import -window root "$shots/keyboard-dark.png"
  key Tab Tab              # past the award to the caption of the row on show
  key shift+F10            # its menu
  /usr/bin/import -window root "$shots/keyboard-statement-menu.png"
  key Down Down Return     # save as PDF
  focus "حفظ بصيغة PDF"    # the save dialog, by keyboard too
  /usr/bin/import -window root "$shots/keyboard-save-dialog.png"
  key Return               # Enter saves the proposed name in the documents folder
  sleep 1
  /usr/bin/import -window root "$shots/keyboard-message.png"
  key Return               # the confirmation
  focus "^Nuvaro$"         # the focus back in the main window, as a window manager gives it
  pdf=$(ls "$HOME"/Documents/*.pdf 2>/dev/null | head -n 1)
  [ -n "$pdf" ] || { echo "no PDF of the statement was saved by keyboard"; exit 1; }
  pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$pdf" "$shots/statement-pdf-page1"
  key Tab Menu             # the heading, and its menu by the Menu key
  /usr/bin/import -window root "$shots/keyboard-menu-key.png"
  key Escape
  key Tab Tab Return       # past the sentence to the contractors link
  focus "المتعاقدين"
  xdotool type 4000; sleep 0.3   # the first focus is the salary
  key Tab Tab Tab Return   # past the contract type and the mandate to the housing
  /usr/bin/import -window root "$shots/keyboard-contractors-dark.png"
  key Tab Tab Tab Tab Return   # past the transport, the end of service and the years: back
  focus "^Nuvaro$"
  key shift+Tab shift+Tab Return   # back round from the job list to the about link
  focus "^Nuvaro$"
  /usr/bin/import -window root "$shots/keyboard-about-dark.png"
  key Return               # its first focus is the way back
  focus "^Nuvaro$"
  alive
  kill "$pid"
'
echo "screenshots in $shots"
