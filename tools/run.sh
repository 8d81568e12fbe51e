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
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"

tools/install-deps.sh run
configure_build_folder build
# Only the program and what it reads; tools/test.sh builds the rest.
build_targets build "$program" stage_resources
if [ ! -x "build/run/$program" ]; then
  echo "run: $program is not built yet" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ]; then
  cd build/run && exec "./$program" "${args[@]}"
fi

mkdir -p out
shot="$(pwd)/out/$shot_name.png"
on_virtual_display python3 tools/screenshot_run.py "build/run" "$program" "$seconds" "$shot" "${args[@]}"
echo "run: screenshot saved to $shot"
