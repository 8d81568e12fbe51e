#!/bin/sh
# Frame cost of the model viewer under a virtual X server, on the cat and on
# a generated 1-million-vertex grid (written into build/bench/ply on first
# use):   tools/model_bench.sh [frames (200)]
# Other work on the machine shows in the figures: compare runs made together.
set -eu
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"
frames=${1:-200}
configure_build_folder build >/dev/null
build_targets build model_frame_bench gen_ply >/dev/null
grid="$(pwd)/build/bench/ply/grid_1000000_8.ply"
if [ ! -f "$grid" ]; then
  mkdir -p "$(dirname "$grid")"
  build/tools/gen_ply 1000000 8 "$grid"
fi
cd build/run
for model in models/cat.ply "$grid"; do
  on_virtual_display ./model_frame_bench "$model" "$frames" | grep -v -e '^Texture: ' -e '^ModelScene: upload'
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
