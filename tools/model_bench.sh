#!/bin/sh
# Frame cost of the model viewer under a virtual X server, on the cat and on
# generated grids of 1 and 2.5 million vertices (binary PLY with normals and
# texture coordinates, written into build/bench/ply on first use):
#   tools/model_bench.sh [frames (200)]
# Other work on the machine shows in the figures: compare runs made together.
set -eu
cd "$(dirname "$0")/.."
frames=${1:-200}
cmake -S . -B build >/dev/null
cmake --build build -j2 --target model_frame_bench gen_ply >/dev/null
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
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ./model_frame_bench "$model" "$frames" | grep -v -e '^Texture: ' -e '^ModelScene: upload'
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
