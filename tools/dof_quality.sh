#!/bin/sh
# Measures the demo's depth of field against the thin-lens reference at
# moments of the timeline, by default three: far focus (frame 190), a large
# blur (306) and near focus (385). Prints PSNR and SSIM for the demo and the
# pinhole baseline and writes the images to out/dof/.
#   tools/dof_quality.sh [samples (256)] [[--lens FOCAL,ZFOCUS,MAXCOC] frame...]
# --lens sets the lens of the frames named after it in place of the
# timeline's (see tools/dof_compare.cpp).
set -eu
cd "$(dirname "$0")/.."
samples=${1:-256}
[ $# -gt 0 ] && shift
frames=${*:-190 306 385}

cmake -S . -B build >/dev/null
cmake --build build -j2 --target dof_compare >/dev/null
out="$(pwd)/out/dof"
cd build/run
# shellcheck disable=SC2086
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ./dof_compare "$samples" "$out" $frames | grep -v -e '^____ ' -e '^Texture: ' -e '^Scene: ' -e '^Shaderprogram: '
echo "dof_quality: images in $out"
