#!/bin/sh
# Builds and runs one program: tools/run.sh dofdemo|meshview [seconds].
# Without a display it runs under a virtual X server, saves a screenshot and
# quits with Escape.
set -eu
cd "$(dirname "$0")/.."
program=${1:-dofdemo}
seconds=${2:-5}
case "$program" in
  dofdemo|meshview) ;;
  *) echo "usage: tools/run.sh dofdemo|meshview [seconds]" >&2; exit 2 ;;
esac

tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ ! -x "build/run/$program" ]; then
  echo "run: $program is not built yet" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ]; then
  cd build/run && exec "./$program"
fi

mkdir -p out
shot="$(pwd)/out/$program.png"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  python3 tools/screenshot_run.py "build/run" "$program" "$seconds" "$shot"
echo "run: screenshot saved to $shot"
