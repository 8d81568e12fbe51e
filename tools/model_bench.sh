#!/bin/sh
# Frame cost of the model viewer under a virtual X server, on the cat and on
# a generated 1-million-vertex grid (written into build/bench/ply on first
# use):   tools/model_bench.sh [frames (200)]
# Other work on the machine shows in the figures: compare runs made together.
set -eu
cd "$(dirname "$0")/.."
frames=${1:-200}
cmake -S . -B build >/dev/null
cmake --build build -j2 --target model_frame_bench gen_ply >/dev/null
grid="$(pwd)/build/bench/ply/grid_1000000_8.ply"
if [ ! -f "$grid" ]; then
  mkdir -p "$(dirname "$grid")"
  build/tools/gen_ply 1000000 8 "$grid"
fi
cd build/run
for model in models/cat.ply "$grid"; do
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ./model_frame_bench "$model" "$frames" | grep -v -e '^Texture: ' -e '^ModelScene: upload'
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
