#!/usr/bin/env bash
# Builds the Debian package in the given build folder, unpacks it into a temporary root, and
# starts the unpacked program headless far enough to see it open its scale file.
# Usage: package_check.sh BUILD_FOLDER
set -euo pipefail
build=$1
for tool in cpack dpkg-deb strace; do
  if ! command -v "$tool" >/dev/null; then
    echo "package check skipped: $tool is not installed"
    exit 0
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/nuvaro*.deb)
dpkg-deb -I "$deb" | grep -E 'Depends:.*libqt6widgets6.*fonts-hosny-amiri|Depends:.*fonts-hosny-amiri.*libqt6widgets6' >/dev/null ||
  { echo "the package does not depend on Qt and the fonts:"; dpkg-deb -I "$deb"; exit 1; }
root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/lib/nuvaro/nuvaro usr/lib/nuvaro/awa usr/bin/nuvaro \
            usr/share/applications/nuvaro.desktop usr/share/icons/hicolor/32x32/apps/nuvaro.png; do
  [ -e "$root/$file" ] || { echo "the package lacks /$file"; exit 1; }
done
grep -q '^Name\[ar\]=' "$root/usr/share/applications/nuvaro.desktop"
# Started through its link on the PATH, the program must open the scale file of its own folder.
QT_QPA_PLATFORM=offscreen strace -f -e trace=openat -o "$work/trace" \
  timeout 5 "$root/usr/bin/nuvaro" >/dev/null 2>&1 || true
grep -E "openat\(.*\"$root/usr/lib/nuvaro/awa\", O_RDONLY.*\) = [0-9]+" "$work/trace" >/dev/null ||
  { echo "the installed program did not open its scale file:"; grep awa "$work/trace" || true; exit 1; }
echo "package $(basename "$deb") installs and its program finds its scale file"
