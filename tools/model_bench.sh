#!/bin/sh
# Frame cost of the model viewer under a virtual X server, on the cat and on
# generated grids of 1 and 2.5 million vertices (binary PLY with normals and
# texture coordinates, written into build/bench/ply on first use):
#   tools/model_bench.sh [frames (200)]
# Other work on the machine shows in the figures: compare runs made together.
set -eu
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"
frames=${1:-200}
configure_build_folder build >/dev/null
build_targets build model_frame_bench gen_ply >/dev/null
grids=""
for vertices in 1000000 2500000; do
  grid="$(pwd)/build/bench/ply/grid_${vertices}_8_le.ply"
  if [ ! -f "$grid" ]; then
    mkdir -p "$(dirname "$grid")"
    build/tools/gen_ply "$vertices" 8 "$grid" binary_little_endian
  fi
  grids="$grids $grid"
done
cd build/run
for model in models/cat.ply $grids; do
  on_virtual_display ./model_frame_bench "$model" "$frames" | grep -v -e '^Texture: ' -e '^ModelScene: upload'
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
