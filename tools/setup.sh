#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run, when they are missing,
# and makes the Arabic locale that the scale tool's Arabic messages are tested in. Packages named
# as arguments are installed instead (the Windows cross build asks for its own).
set -euo pipefail

packages=(
  build-essential cmake pkg-config python3 clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcsv-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
  xvfb xauth xdotool libxcb1-dev libxtst-dev libxdamage-dev imagemagick strace dpkg-dev
  poppler-utils
  lintian desktop-file-utils appstream librsvg2-bin qt6-gtk-platformtheme locales
  fonts-dejavu-core fonts-dejavu-extra fonts-hosny-amiri
)
arabic_locale=true
[ $# -gt 0 ] && { packages=("$@"); arabic_locale=false; }

run=()
[ "$(id -u)" -eq 0 ] || run=(sudo)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  [ ${#run[@]} -eq 0 ] || echo "setup: installing ${missing[*]} through sudo" >&2
  "${run[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${run[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
fi

if $arabic_locale && ! locale -a 2>/dev/null | grep -qix 'ar_SA\.utf-\?8'; then
  [ ${#run[@]} -eq 0 ] || echo "setup: making the locale ar_SA.UTF-8 through sudo" >&2
  "${run[@]}" sed -i 's/^# *\(ar_SA\.UTF-8 UTF-8\)$/\1/' /etc/locale.gen
  grep -qx 'ar_SA.UTF-8 UTF-8' /etc/locale.gen ||
    echo 'ar_SA.UTF-8 UTF-8' | "${run[@]}" tee -a /etc/locale.gen >/dev/null
  "${run[@]}" locale-gen >/dev/null
fi
