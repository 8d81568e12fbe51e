#!/bin/sh
# Frame cost of dofdemo by pass under a virtual X server, without pacing,
# next to the floor frame of the same structure (one full-screen quad per
# pass) drawn in turn with it, and the ratio of the two:
#   tools/dof_bench.sh [frames (400)] [first frame (0)]
# Other work on the machine shows in the absolute figures; the ratios hold
# better, and runs made together compare best.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build -j2 --target dof_frame_bench >/dev/null
cd build/run
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ./dof_frame_bench "${1:-400}" "${2:-0}" | grep -v -e '^____ ' -e '^Texture: ' -e '^Scene: ' -e '^Main: '
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
