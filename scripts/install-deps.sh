#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, only those that are missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  libfreetype-dev libfontconfig-dev libpng-dev
  fonts-ipafont-gothic fonts-wqy-microhei fonts-wqy-zenhei opencc libopencc-data
  fonts-arphic-gbsn00lp fonts-arphic-gkai00mp fonts-dejavu-core
  qt6-base-dev xvfb xdotool xauth time
  qt6-wayland libxcb1-dev libxcb-xfixes0-dev desktop-file-utils
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
