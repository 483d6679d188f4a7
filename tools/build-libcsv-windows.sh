#!/usr/bin/env bash
# Cross-builds libcsv for 64-bit Windows with MinGW-w64 from Debian's own source package (the
# version the Linux build links, with Debian's patches) into PREFIX/lib/libcsv.a and
# PREFIX/include/csv.h. Does nothing when PREFIX already holds it.
# Usage: build-libcsv-windows.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "$1")
[ -f "$prefix/lib/libcsv.a" ] && [ -f "$prefix/include/csv.h" ] && exit 0
version=$(dpkg-query -W -f='${Version}' libcsv-dev)
work=$prefix/source
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$prefix/lib" "$prefix/include"
cd "$work"
# The source package through a private source list: the machine's own lists stay as they are.
uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$uri" ] || uri=$(awk '$1 == "deb" && $0 ~ /bookworm / {print $2; exit}' /etc/apt/sources.list)
echo "deb-src $uri bookworm main" >apt/src.list
options=(-o Dir::Etc::SourceList="$work/apt/src.list" -o Dir::Etc::SourceParts=/dev/null
  -o Dir::State::Lists="$work/apt/lists")
apt-get "${options[@]}" update -qq
apt-get "${options[@]}" source "libcsv=$version" >source.log 2>&1
source=$(find . -maxdepth 1 -type d -name 'libcsv-*' | head -n 1)
x86_64-w64-mingw32-gcc-posix -O2 -c "$source/libcsv.c" -o libcsv.o
x86_64-w64-mingw32-ar rcs "$prefix/lib/libcsv.a" libcsv.o
cp "$source/csv.h" "$prefix/include/"
cp "$source/COPYING" "$prefix/COPYING"
echo "$version" >"$prefix/VERSION"
