#!/usr/bin/env bash
# Packs the Windows build for an administration: BUILD/nuvaro-VERSION-windows-x64.zip, a folder
# to unpack anywhere, and BUILD/nuvaro-VERSION-windows-x64.msi, built with wixl.
# Usage: package.sh BUILD VERSION [OUT]   (OUT: where both go instead of BUILD)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(realpath "$1")
version=$2
name=nuvaro-$version-windows-x64
out=$(realpath -m "${3:-$build}")
msi=$out/$name.msi
qt=$build/qt
stage=$out/package/$name
rm -rf "$out/package"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations" "$stage/LICENSES"

# The programs, stripped, their scale file and icon, and what they need to run.
for program in app/nuvaro.exe cli/nuvaro-scale.exe; do
  x86_64-w64-mingw32-strip -o "$stage/$(basename "$program")" "$build/$program"
done
cp "$top/data/awa" "$build/app/nuvaro.ico" "$here/qt.conf" "$stage/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do cp "$qt/bin/$dll.dll" "$stage/"; done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$qt/translations/qtbase_ar.qm" "$stage/translations/"
cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/{libstdc++-6.dll,libgcc_s_seh-1.dll} \
  /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"

# Licences: the program's, Qt's with where its source is, libcsv's, MinGW's run time.
crlf() { sed 's/\r*$/\r/' "$@"; }
crlf "$top/LICENSE" >"$stage/LICENSES/Nuvaro-GPL-3.0.txt"
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
{
  echo "Qt 6.4.2 base (Qt6Core, Qt6Gui, Qt6Widgets, Qt6PrintSupport and the plugins in"
  echo "platforms\\ and styles\\) is used under the GNU Lesser General Public License 3."
  echo "Its source is Debian's source package qt6-base, version $qt_version"
  echo "(https://sources.debian.org/src/qt6-base/$qt_version/), built for Windows with"
  echo "MinGW-w64. translations\\qtbase_ar.qm comes from Debian's qt6-translations-l10n."
  echo
  cat /usr/share/common-licenses/LGPL-3
  echo
  cat /usr/share/common-licenses/GPL-3
} | crlf >"$stage/LICENSES/Qt-LGPL-3.0.txt"
{
  echo "nuvaro-scale.exe holds libcsv $(cat "$build/libcsv/VERSION") (Debian's source package"
  echo "libcsv), under the GNU Lesser General Public License 2.1 or later."
  echo
  cat "$build/libcsv/COPYING"
} | crlf >"$stage/LICENSES/libcsv-LGPL-2.1.txt"
{
  echo "libstdc++-6.dll and libgcc_s_seh-1.dll (GCC, with the GCC Runtime Library Exception)"
  echo "and libwinpthread-1.dll (MinGW-w64), from Debian's MinGW-w64 packages:"
  echo
  cat /usr/share/doc/gcc-mingw-w64-base/copyright
  echo
  cat /usr/share/doc/mingw-w64-common/copyright
} | crlf >"$stage/LICENSES/MinGW-runtime.txt"
# Notepad reads UTF-8 by its byte order mark.
{ printf '\xEF\xBB\xBF'; crlf "$here/README.txt"; } >"$stage/README.txt"

rm -f "$out/$name.zip"
(cd "$out/package" && zip -qr -X "$out/$name.zip" "$name")

# The installer: every file but the program and the scale file in one group of components,
# named from the stage, where wixl then runs.
fragment=$out/package/runtime.wxs
component() {
  local id
  id=$(echo "$1" | tr -c 'A-Za-z0-9\n' '_')
  echo "<Component Id=\"c_$id\" Win64=\"yes\" Guid=\"*\"><File Id=\"f_$id\" Source=\"$1\" KeyPath=\"yes\"/></Component>"
}
files=$(cd "$stage" && find . -type f ! -name nuvaro.exe ! -name awa | sed 's|^\./||' | sort)
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>'
  echo '<DirectoryRef Id="INSTALLFOLDER">'
  grep -v / <<<"$files" | while read -r file; do component "$file"; done
  for folder in LICENSES platforms styles translations; do
    echo "<Directory Id=\"dir_$folder\" Name=\"$folder\">"
    grep "^$folder/" <<<"$files" | while read -r file; do component "$file"; done
    echo '</Directory>'
  done
  echo '</DirectoryRef><ComponentGroup Id="RunTime">'
  while read -r file; do
    echo "<ComponentRef Id=\"c_$(echo "$file" | tr -c 'A-Za-z0-9\n' '_')\"/>"
  done <<<"$files"
  echo '</ComponentGroup></Fragment></Wix>'
} >"$fragment"
(cd "$stage" && wixl -a x64 -D Version="$version" -o "$msi" "$here/nuvaro.wxs" "$fragment")
# What wixl cannot write, through Wine's own msi.dll; the licence page shows the program's
# licence as RTF.
{
  printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Tahoma;}}\\fs16\n'
  sed 's/[\\{}]/\\&/g; s/$/\\par/' "$top/LICENSE"
  printf '}\n'
} >"$out/package/licence.rtf"
windows() { echo "Z:${1//\//\\}"; }
(cd "$out/package" && "$top/tools/wine-run.sh" "$build/app/nuvaro_msi_tables.exe" \
  "$(windows "$msi")" "$(windows "$here/installer.sql")")
echo "$out/$name.zip"
echo "$msi"
