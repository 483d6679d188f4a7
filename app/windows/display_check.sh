#!/usr/bin/env bash
# Starts the Windows program, as unpacked from its zip, under Wine on a real X server (Xvfb)
# with Qt's windows platform, walks it by keyboard from the job to a pension, saves the
# statement as a PDF through the system's save dialog, visits the contractors and the about
# window and comes back, writes the list to a file that the shell opens, saves the list as a
# PDF and prints it and the statement where the machine has CUPS, and saves a screenshot of each. Fails when the program does not come up or ends on
# the way, the written file does not read back as the list, or a print not as its saved PDF.
# Usage: display_check.sh STAGED_FOLDER SCREENSHOT_FOLDER [LOCALE]
# LOCALE (ar_SA, the default, or en_US) sets Wine's ANSI code page: 1256 or 1252.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
staged=$(realpath "$1")
shots=$(realpath -m "$2")
locale=${3:-ar_SA}
for tool in xvfb-run xdotool /usr/bin/import pdftoppm; do
  if ! command -v "$tool" >/dev/null; then
    echo "Wine display check skipped: $tool is not installed"
    exit 0
  fi
done
work=$(dirname "$shots")/display-check-$(basename "$shots")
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
export WINEPREFIX=$work/wine HOME=$work/home LANG=$locale.UTF-8 LC_ALL=$locale.UTF-8 work shots top
# Printing goes to a CUPS-PDF queue of a CUPS server of the check's own, where the machine has
# CUPS; Wine finds the queues of the server that CUPS_SERVER names.
printed_folder=
if command -v cupsd >/dev/null && [ -x /usr/lib/cups/backend/cups-pdf ] &&
  [ -f /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd ] && command -v pdftotext >/dev/null; then
  cups=$(mktemp -d /tmp/nuvaro-cups.XXXXXX)  # short: the socket's path has a limit
  chmod 755 "$cups"
  mkdir -p "$cups/etc/ppd" "$cups/spool/tmp" "$cups/cache" "$cups/state" "$cups/log"
  printf '%s\n' "Listen $cups/cups.sock" "WebInterface No" "Browsing No" \
    "<Location />" "Order allow,deny" "Allow all" "</Location>" >"$cups/etc/cupsd.conf"
  printf '%s\n' "ServerRoot $cups/etc" "RequestRoot $cups/spool" "TempDir $cups/spool/tmp" \
    "CacheDir $cups/cache" "StateDir $cups/state" "ErrorLog $cups/log/error_log" \
    "AccessLog $cups/log/access_log" "PageLog $cups/log/page_log" "SystemGroup root" \
    >"$cups/etc/cups-files.conf"
  chown -R lp:lp "$cups/spool" "$cups/cache" 2>/dev/null || true
  cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
  cups_pid=$!
  trap 'kill "$cups_pid" 2>/dev/null && wait "$cups_pid" 2>/dev/null; rm -rf "$cups"' EXIT
  export CUPS_SERVER=$cups/cups.sock
  for tries in $(seq 20); do [ -S "$CUPS_SERVER" ] && break; sleep 0.5; done
  # CUPS-PDF writes into the PDF folder of the account's own home, as the account database
  # has it.
  printed_folder=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF
  mkdir -p "$printed_folder"
  find "$printed_folder" -name '*.pdf' | sort >"$work/pdfs-before"
  lpadmin -p NuvaroPDF -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd -E 2>/dev/null ||
    printed_folder=
fi
[ -n "$printed_folder" ] || echo "Wine display check: printing not tried: no CUPS with CUPS-PDF here"
export printed_folder
# Windows opens a text file in Notepad; Wine's new prefix has the command but not the type.
"$top/tools/wine-run.sh" reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1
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
  # Save as PDF, from the menu that is open: the system'"'"'s save dialog comes up in the
  # documents folder with the proposed name, which Enter takes; then the confirmation. The PDF
  # is moved out of the documents folder to DOCUMENT-saved.pdf.
  # Usage: save_pdf DOCUMENT PROPOSED_NAME SCREENSHOT_SUFFIX
  save_pdf() {
    key Down Down Return   # save as PDF
    focus "^حفظ بصيغة PDF$"
    shot "save-dialog${3:-}"
    key Return             # the proposed name
    # The confirmation comes once the dialog has gone and the PDF is written; keys sent before
    # would go to the dialog or the main window.
    local pdf tries
    for tries in $(seq 30); do
      pdf=$(find -L "$WINEPREFIX/drive_c/users" -path "*Documents*" -name "$2" | head -n 1)
      [ -n "$pdf" ] && ! xdotool search --onlyvisible --name "^حفظ بصيغة PDF$" >/dev/null 2>&1 &&
        break
      sleep 1
      alive
    done
    [ -n "$pdf" ] || { echo "no PDF of the $1 was saved under its proposed name $2"; exit 1; }
    sleep 1
    shot "pdf-message${3:-}"
    key Return             # the confirmation
    focus "^Nuvaro$"
    mv "$pdf" "$work/$1-saved.pdf"
  }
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
  save_pdf statement "معاش معلمي المستوى الأول الدرجة 1، 20 سنة.pdf"
  pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$work/statement-saved.pdf" "$shots/statement-pdf-page1"
  if [ -n "$printed_folder" ]; then
    # The same statement printed, from a right click on the caption of the row on show.
    print_from() {
      xdotool mousemove "$1" "$2" click 3; sleep 1; alive
      key Down Return      # print
      sleep 2
      shot "print-dialog-$3"
      key Return           # the print dialog'"'"'s own button
      focus "^Nuvaro$"
      # Each print waits for the one before it, which CUPS-PDF names by the time of its end.
      for tries in $(seq 60); do
        printed=$(find "$printed_folder" -name "*.pdf" | sort | comm -13 "$work/pdfs-before" - | head -n 1)
        [ -n "$printed" ] && [ -s "$printed" ] && break
        sleep 1
      done
      [ -n "$printed" ] || { echo "the printed $3 did not reach the CUPS-PDF queue"; exit 1; }
      sleep 1
      mv "$printed" "$work/$3-printed.pdf"
    }
    print_from 370 208 statement
  fi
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
  # The list written to a file under its default name; the shell opens it in the text viewer,
  # whose title names the file.
  focus "^Nuvaro$"
  key Down                 # the job list again: the teacher
  key Tab Down             # the first level
  if [ -n "$printed_folder" ]; then
    # The list saved as PDF and printed, from right clicks on it.
    xdotool mousemove 370 300 click 3; sleep 1; alive
    save_pdf list "معلمي المستوى الأول.pdf" -list
    print_from 370 300 list
  fi
  click 437 466            # "الكتابة إلى ملف"
  shot export-message
  key Return               # the confirmation
  focus "المستوى الأول"
  shot export-opened
  kill "$pid"
'
/usr/lib/wine/wineserver -k || true

# The written file reads back as the exact list: in the ANSI code page where that holds every
# letter (Arabic, 1256), else as UTF-8 after a byte-order mark, never with "?" for a letter.
exported=$(find -L "$WINEPREFIX/drive_c/users" -path "*Documents*" -name "معلمي المستوى الأول.txt")
[ -n "$exported" ] || { echo "the list was not written to the documents folder"; exit 1; }
tab=$'\t'
{
  printf '(((((((  هذا هو سلم رواتب معلمي المستوى الأول  ))))))))\r\n%s\r\n\r\n' "$(printf '%.0s-' $(seq 41))"
  for caption in الدرجة الراتب العلاوة النقل المجموع التقاعد الصافي داخلي خارجي; do
    printf '%s\t' "$caption"
  done
  printf '\r\n'
  for degree in 1 2 3; do
    base=$((4000 + 150 * (degree - 1)))
    printf '%s\r\n' "$degree$tab$base${tab}150${tab}400$tab$((base + 400))${tab}360$tab$((base + 40))${tab}175${tab}350"
  done
  printf '\r\n'
} >"$work/expected-export.txt"
if [ "$(head -c 3 "$exported" | od -An -tx1 | tr -d ' ')" = efbbbf ]; then
  [ "$locale" != ar_SA ] || { echo "the export left the Arabic code page for UTF-8"; exit 1; }
  tail -c +4 "$exported" >"$work/decoded-export.txt"
else
  [ "$locale" = ar_SA ] || { echo "the export was written in a code page without Arabic letters"; exit 1; }
  iconv -f CP1256 -t UTF-8 "$exported" >"$work/decoded-export.txt"
fi
cmp -s "$work/decoded-export.txt" "$work/expected-export.txt" ||
  { echo "the written list does not read back as the list:"; diff "$work/expected-export.txt" "$work/decoded-export.txt" | head; exit 1; }
# The printed statement and list read back as the saved ones. The printer's driver places the
# letters one by one, so the blanks that pdftotext puts between them differ: they are left out.
# So are the direction marks it puts around each run of a line (U+202A to U+202E), which
# follow where a line breaks: the print may break a long line a word before the PDF does.
readable() {
  pdftotext "$1" - | tr -d '[:space:]' | perl -CS -pe 's/[\x{202A}-\x{202E}]//g'
}
if [ -n "$printed_folder" ]; then
  for document in statement list; do
    readable "$work/$document-saved.pdf" >"$work/$document-saved.txt"
    readable "$work/$document-printed.pdf" >"$work/$document-printed.txt"
    [ -s "$work/$document-saved.txt" ] &&
      cmp -s "$work/$document-saved.txt" "$work/$document-printed.txt" ||
      { echo "the printed $document does not read as the saved one"; exit 1; }
  done
  printf -v printing '; the statement and the list printed through CUPS-PDF'
fi
echo "screenshots in $shots; the list written under $locale read back whole${printing:-}"
