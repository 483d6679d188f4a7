#!/usr/bin/env bash
# Builds the Debian package in the given build folder and checks it as a well-kept desktop
# package: lintian without errors or warnings, the desktop entry and the AppStream metadata
# valid, the scale file a configuration file that an administration's change outlives when the
# package is installed again (in a scratch root), and the unpacked program looking for its
# scale file beside itself.
# Usage: package_check.sh BUILD_FOLDER
set -euo pipefail
build=$1
for tool in cpack dpkg-deb dpkg strace lintian desktop-file-validate appstreamcli rsvg-convert \
            compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "package check skipped: $tool is not installed"
    exit 0
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/nuvaro_*_amd64.deb)
fail() { echo "package check: $*"; exit 1; }

control=$(dpkg-deb -f "$deb")
grep -q '^Depends:.*libqt6widgets6.*fonts-hosny-amiri' <<<"$control" ||
  grep -q '^Depends:.*fonts-hosny-amiri.*libqt6widgets6' <<<"$control" ||
  fail "the package does not depend on Qt and the fonts: $control"
grep -q 'qt6-qpa-plugins' <<<"$control" && fail "the package depends on qt6-qpa-plugins"
grep -q '^Recommends: qt6-translations-l10n' <<<"$control" || fail "Qt's translations are not recommended"

lintian -I -E --pedantic "$deb" >"$work/lintian" 2>&1 || true
if grep -E '^[EW]: ' "$work/lintian"; then fail "lintian reports errors or warnings"; fi

root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/lib/nuvaro/nuvaro usr/bin/nuvaro usr/bin/nuvaro-scale etc/nuvaro/awa \
            usr/share/applications/org.example.nuvaro.desktop \
            usr/share/metainfo/org.example.nuvaro.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/nuvaro.svg \
            usr/share/man/man1/nuvaro.1.gz usr/share/man/man1/nuvaro-scale.1.gz \
            usr/share/doc/nuvaro/copyright usr/share/doc/nuvaro/changelog.Debian.gz \
            usr/share/doc/nuvaro/changelog.gz; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
# Installed-Size as dpkg-gencontrol counts it: each file's KiB rounded up, 1 for anything else.
installed=$(dpkg-deb -f "$deb" Installed-Size)
counted=$(find "$root" \( -type f -printf '%s\n' \) -o \( ! -type f -printf '1\n' \) |
  awk '{ kibibytes += int(($1 + 1023) / 1024) } END { print kibibytes }')
[ "$installed" = "$counted" ] || fail "Installed-Size says $installed KiB of $counted KiB"
# Every icon size, as a desktop draws the scalable one at that size, pixel for pixel.
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x$size/apps/nuvaro.png
  [ -e "$png" ] || fail "no icon of $size px"
  rsvg-convert -w "$size" -h "$size" -o "$work/svg.png" \
    "$root/usr/share/icons/hicolor/scalable/apps/nuvaro.svg"
  differing=$(compare -metric AE "$png" "$work/svg.png" null: 2>&1 || true)
  [ "$differing" = 0 ] || fail "the $size px icon differs from the scalable one in $differing pixels"
done
[ "$(readlink "$root/usr/lib/nuvaro/awa")" = /etc/nuvaro/awa ] ||
  fail "/usr/lib/nuvaro/awa is not a link to /etc/nuvaro/awa"
desktop=$root/usr/share/applications/org.example.nuvaro.desktop
grep -qx 'Name\[ar\]=نوفارو' "$desktop" || fail "the desktop entry's Arabic name is not نوفارو"
# The X window's class, as real_display_check.sh sees the program's.
grep -qx 'StartupWMClass=nuvaro' "$desktop" || fail "the desktop entry names no StartupWMClass"
desktop-file-validate "$desktop"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/org.example.nuvaro.metainfo.xml" >/dev/null

# Installed into a scratch root, changed, installed again: the administration's file stays.
scratch=$work/scratch
mkdir -p "$scratch/var/lib/dpkg/info" "$scratch/var/lib/dpkg/updates" "$scratch/var/lib/dpkg/triggers"
touch "$scratch/var/lib/dpkg/status" "$scratch/var/lib/dpkg/available"
# --force-not-root lets an ordinary user's test run install into its own scratch root.
install_package() {
  dpkg --root="$scratch" --force-not-root --force-depends --force-script-chrootless \
    --force-confdef --force-confold --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg could not install it"; }
}
install_package
dpkg --root="$scratch" -s nuvaro | grep -q '^ /etc/nuvaro/awa ' || fail "/etc/nuvaro/awa is no conffile"
# The administration's own record, changed by the scale tool, which keeps the version it replaced.
printf '%s\r\n' 1 1 1 1111 0 1111 0 0 1111 0 0 >"$scratch/etc/nuvaro/awa"
"$scratch/usr/bin/nuvaro-scale" set "$scratch/etc/nuvaro/awa" --job 1 --level 1 --degree 1 \
  --base 9999 >/dev/null || fail "nuvaro-scale set of the installed scale file"
install_package
grep -q 9999 "$scratch/etc/nuvaro/awa" || fail "installing again overwrote the administration's scale file"
grep -q 1111 "$scratch/etc/nuvaro/awa.history/awa.1" ||
  fail "installing again lost the history of the scale file"
[ "$("$scratch/usr/bin/nuvaro-scale" history "$scratch/etc/nuvaro/awa" | wc -l)" = 1 ] ||
  fail "installing again lost the index of the scale file's history"
# Purged after a killed rewrite left its temporary file and a lock file: no folder stays, and
# no history.
touch "$scratch/etc/nuvaro/2.txt" "$scratch/etc/nuvaro/awa.lock" "$scratch/etc/nuvaro/.awa.Xy12Zq.tmp"
dpkg --root="$scratch" --force-not-root --force-script-chrootless --log=/dev/null --purge nuvaro >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log"; fail "dpkg could not purge it"; }
[ ! -e "$scratch/etc/nuvaro" ] || fail "a purge left $(ls -A "$scratch/etc/nuvaro") in /etc/nuvaro"

# Started through its link on the PATH, the program looks for the scale file beside itself.
QT_QPA_PLATFORM=offscreen strace -f -e trace=openat -o "$work/trace" \
  timeout 5 "$root/usr/bin/nuvaro" >/dev/null 2>&1 || true
grep -F "\"$root/usr/lib/nuvaro/awa\"" "$work/trace" >/dev/null ||
  { grep awa "$work/trace" || true; fail "the installed program did not look for its scale file"; }
"$root/usr/bin/nuvaro" --version | grep -q '^nuvaro 4.0$' || fail "nuvaro --version"
# Its help, without a display: every option it offers answers, and it says where the scale
# file lies; under an Arabic locale Qt's own words of it are Arabic too.
help=$("$root/usr/bin/nuvaro" --help) || fail "nuvaro --help"
grep -q -- --help-all <<<"$help" && fail "nuvaro --help offers --help-all: $help"
grep -qF "$root/usr/lib/nuvaro/awa, a link to /etc/nuvaro/awa." <<<"$help" ||
  fail "nuvaro --help does not say where the scale file lies: $help"
help=$(LC_ALL=ar_SA.UTF-8 "$root/usr/bin/nuvaro" --help) || fail "nuvaro --help in Arabic"
grep -q 'الاستخدام' <<<"$help" || fail "nuvaro --help keeps Qt's words English in Arabic: $help"
echo "package $(basename "$deb") passes lintian, keeps its scale file on reinstall, and its program finds it"
