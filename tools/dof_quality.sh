#!/bin/sh
# Measures the demo's depth of field against the thin-lens reference at
# moments of the timeline, by default three: far focus (frame 190), a large
# blur (306) and near focus (385). Prints PSNR and SSIM for the demo and the
# pinhole baseline and writes the images to out/dof/.
#   tools/dof_quality.sh [samples (256)] [[--lens FOCAL,ZFOCUS,MAXCOC] frame...]
# --lens sets the lens of the frames named after it in place of the
# timeline's (see tools/dof_compare.cpp).
set -eu
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"
samples=${1:-256}
[ $# -gt 0 ] && shift
frames=${*:-190 306 385}

configure_build_folder build >/dev/null
build_targets build dof_compare >/dev/null
out="$(pwd)/out/dof"
cd build/run
# shellcheck disable=SC2086
on_virtual_display ./dof_compare "$samples" "$out" $frames | grep -v -e '^____ ' -e '^Texture: ' -e '^Scene: ' -e '^Shaderprogram: '
echo "dof_quality: images in $out"
