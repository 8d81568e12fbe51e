#!/bin/sh
# Installs every Debian package needed to build, run and test Corvale.
# Packages already present are skipped, so a second run takes a moment.
set -eu

PACKAGES="build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libglew-dev libpng-dev
  libgl1-mesa-dev libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev libtinyobjloader-dev libmeshoptimizer-dev
  xvfb xauth xdotool x11-utils x11-apps imagemagick
  clang-14 libclang-rt-14-dev valgrind python3"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
