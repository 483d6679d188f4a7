#!/usr/bin/env bash
# Cross-builds Nuvaro for 64-bit Windows with MinGW-w64 and runs every test program under Wine,
# then packs the zip and the MSI into build-windows/, installs, upgrades and removes the MSI
# under Wine, and takes screenshots of the program under Wine on Xvfb, where it also exports
# under code pages 1256 and 1252 and prints to a CUPS-PDF queue.
# Qt for Windows comes from NUVARO_QT_WINDOWS (an unpacked folder or the archive), else from
# ../shared/windows/ beside the project; it is unpacked into build-windows/, never into the
# sources. With neither, only the Qt-free core is built and tested, unless NUVARO_BUILD_QT=1
# asks to build Qt from Debian's source once into a cache folder (slow). Where the cross
# compiler or Wine cannot be installed, it says so and skips.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=$top/build-windows
qt_name=qt6-base-6.4.2-mingw64
if ! "$top/tools/setup.sh" g++-mingw-w64-x86-64-posix wine64 googletest dpkg-dev libcsv-dev \
  qt6-base-dev-tools qt6-translations-l10n fonts-dejavu-core fonts-dejavu-extra \
  fonts-hosny-amiri zip wixl msitools xvfb xauth xdotool imagemagick poppler-utils \
  cups printer-driver-cups-pdf; then
  echo "== Windows build SKIPPED: MinGW-w64 or Wine could not be installed on this machine"
  exit 0
fi

# Wine's ANSI code page follows the Unix locale; the export is tested under an Arabic one
# (1256) and an English one (1252).
for locale in ar_SA en_US; do
  if ! locale -a | grep -qix "$locale.utf8"; then
    "$top/tools/setup.sh" locales
    $([ "$(id -u)" -eq 0 ] || echo sudo) localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done

qt=${NUVARO_QT_WINDOWS:-}
if [ -z "$qt" ] && [ -f "$top/../shared/windows/$qt_name.tar.xz" ]; then
  qt=$top/../shared/windows/$qt_name.tar.xz
fi
if [ -z "$qt" ] && [ "${NUVARO_BUILD_QT:-}" = 1 ]; then
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/nuvaro/qt-windows
  if [ ! -f "$cache/$qt_name.tar.xz" ]; then
    echo "== building Qt for Windows from Debian's source into $cache (once; about 25 minutes on 8 cores)"
    "$top/tools/build-qt-windows.sh" "$cache" >/dev/null
  fi
  qt=$cache/$qt_name.tar.xz
fi
if [ -z "$qt" ]; then
  echo "== Windows window build SKIPPED: no Qt for Windows here (set NUVARO_QT_WINDOWS, or" \
    "NUVARO_BUILD_QT=1 to build it); the core alone is built and tested"
  echo "== windows core build (MinGW-w64, tests under Wine)"
  cmake --preset windows-core >/dev/null
  cmake --build --preset windows-core -j "$(nproc)"
  ctest --preset windows-core
  "$top/tools/run-clang-tidy.sh" "$top/build-windows-core" "^$top/.*_windows\.cpp$"
  exit 0
fi

# Qt, unpacked into the build folder once for each archive; Qt's Arabic texts beside it, as
# the program's folder holds them.
mkdir -p "$build"
stamp="$build/qt.source"
if [ ! -f "$build/qt/lib/cmake/Qt6/qt.toolchain.cmake" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$qt" ]; then
  echo "== unpacking Qt for Windows from $qt"
  rm -rf "$build/qt"
  if [ -d "$qt" ]; then
    cp -a "$qt" "$build/qt"
  else
    mkdir -p "$build/qt"
    tar -xJf "$qt" -C "$build/qt" --strip-components=1
  fi
  mkdir -p "$build/qt/translations"
  cp /usr/share/qt6/translations/qtbase_ar.qm "$build/qt/translations/"
  echo "$qt" >"$stamp"
fi
"$top/tools/build-libcsv-windows.sh" "$build/libcsv"

echo "== windows build (MinGW-w64 and Qt for Windows, tests under Wine)"
# CMake reads a toolchain once: a build folder first configured for the core alone, without
# Qt's toolchain, starts afresh.
if [ -f "$build/CMakeCache.txt" ] &&
  ! grep -qs 'qt\.toolchain\.cmake' "$build"/CMakeFiles/*/CMakeSystem.cmake; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
ctest --preset windows -j "$(nproc)"
# The Windows-only sources, which the Linux build never compiles, go through clang-tidy here.
"$top/tools/run-clang-tidy.sh" "$build" "^$top/(.*_windows|app/windows/.*)\.cpp$"

echo "== Windows packages: the zip and the MSI, installed under Wine, and a real display"
version=$(sed -n 's/^project(Nuvaro VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
"$top/app/windows/package.sh" "$build" "$version"
"$top/app/windows/msi_check.sh" "$build" "$version"
"$top/app/windows/display_check.sh" "$build/package/nuvaro-$version-windows-x64" "$build/screenshots"
# An English Windows (code page 1252), as many offices with an Arabic keyboard run.
"$top/app/windows/display_check.sh" "$build/package/nuvaro-$version-windows-x64" \
  "$build/screenshots-1252" en_US
