#!/bin/bash
# Builds and runs one program:
#   tools/run.sh dofdemo [seconds]
#   tools/run.sh meshview [MODEL.ply [IMAGE]] [seconds]
# Without a display it runs under a virtual X server, saves a screenshot
# (out/PROGRAM.png, or out/meshview-MODEL.png for a model) and quits with
# Escape. Paths are taken relative to the folder run.sh is called from.
set -eu
program=${1:-dofdemo}
[ $# -gt 0 ] && shift
case "$program" in
  dofdemo|meshview) ;;
  *) echo "usage: tools/run.sh dofdemo|meshview [MODEL.ply [IMAGE]] [seconds]" >&2; exit 2 ;;
esac

# A whole number is the time before the screenshot; the other arguments go
# to the program, as absolute paths.
seconds=5
args=()
shot_name=$program
for arg in "$@"; do
  if [[ $arg =~ ^[0-9]+$ ]]; then
    seconds=$arg
    continue
  fi
  [ -e "$arg" ] || { echo "run: no such file: $arg" >&2; exit 2; }
  [ ${#args[@]} -eq 0 ] && shot_name="$program-$(basename "$arg" .ply)"
  args+=("$(realpath "$arg")")
done
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the program and what it reads; tools/test.sh builds the rest.
cmake --build build -j "$(nproc)" --target "$program" stage_resources
if [ ! -x "build/run/$program" ]; then
  echo "run: $program is not built yet" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ]; then
  cd build/run && exec "./$program" "${args[@]}"
fi

mkdir -p out
shot="$(pwd)/out/$shot_name.png"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  python3 tools/screenshot_run.py "build/run" "$program" "$seconds" "$shot" "${args[@]}"
echo "run: screenshot saved to $shot"
