#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run, when they are missing.
# Packages named as arguments are installed instead (the Windows cross build asks for its own).
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3 clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcsv-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  xvfb xauth xdotool imagemagick strace dpkg-dev poppler-utils
  lintian desktop-file-utils appstream qt6-gtk-platformtheme
  fonts-dejavu-core fonts-dejavu-extra fonts-hosny-amiri
)
[ $# -gt 0 ] && packages=("$@")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=()
else
  echo "setup: installing ${missing[*]} through sudo" >&2
  run=(sudo)
fi
"${run[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
