#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing, for one of two uses:
#   install-deps.sh run    what building and running the tool need (scripts/run.sh)
#   install-deps.sh test   that, and what the tests need: GoogleTest, Google Benchmark, clang for the
#                          fuzz targets, the test faces, Xvfb, mingw-w64 and Wine (scripts/test.sh; the default)
set -euo pipefail
use=${1:-test}

run_packages=(
  g++ cmake ninja-build pkg-config
  libfreetype-dev libfontconfig-dev libpng-dev libxxhash-dev
  fonts-ipafont-gothic fonts-wqy-microhei opencc libopencc-data
  qt6-base-dev qt6-wayland libxcb1-dev qt6-translations-l10n
)
test_packages=(
  googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  fonts-wqy-zenhei fonts-arphic-gbsn00lp fonts-arphic-gkai00mp fonts-dejavu-core fonts-noto-cjk fonts-arphic-uming
  fonts-droid-fallback
  xvfb xdotool xauth time strace libxcb-xfixes0-dev desktop-file-utils fontconfig
  g++-mingw-w64-x86-64-posix wine wine64 fonts-wine
)
case "$use" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh run|test" >&2; exit 2 ;;
esac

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
