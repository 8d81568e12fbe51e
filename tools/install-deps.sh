#!/bin/sh
# Installs the Debian packages Corvale needs:
#   tools/install-deps.sh        everything to build, run and test it
#   tools/install-deps.sh run    what building and running the programs needs
#                                (without the sanitizer, fuzzing and valgrind tools)
# Packages already present are skipped, so a second run takes a moment.
set -eu

PACKAGES="build-essential cmake pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libglew-dev libpng-dev
  libgl1-mesa-dev libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev libmeshoptimizer-dev
  xvfb xauth xdotool x11-utils x11-apps imagemagick python3"
case "${1:-all}" in
  run) ;;
  all) PACKAGES="$PACKAGES clang-14 clang-format-14 libclang-rt-14-dev valgrind" ;;
  *) echo "usage: tools/install-deps.sh [run|all]" >&2; exit 2 ;;
esac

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
