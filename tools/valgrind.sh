#!/bin/sh
# Runs dofdemo and meshview under valgrind memcheck on a virtual X server for
# a few frames each, quits them with Escape, and fails when valgrind reports
# any error or definite leak that the driver suppressions do not cover.
#   tools/valgrind.sh [build folder]        (default: build)
set -eu
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"

if [ "${1:-}" = "--on-display" ]; then
  # One program on the display that xvfb-run set up: $2 program, $3 run folder, $4 log.
  program=$2 run=$3 log=$4
  cd "$run"
  valgrind --tool=memcheck --error-exitcode=99 \
    --keep-debuginfo=yes --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
    --num-callers=30 --suppressions="$root/tests/sanitizer/valgrind.supp" --log-file="$log" \
    "./$program" >"$log.console" 2>&1 &
  pid=$!
  # The window exists before the first frame; under valgrind a frame takes
  # seconds, so give it time for a few before asking it to quit.
  window=$(timeout 300 xdotool search --sync --onlyvisible --name "Corvale v0.2" | tail -n 1) || true
  if [ -n "$window" ]; then
    sleep 20
    xdotool key --window "$window" Escape >/dev/null 2>&1 || true
  fi
  status=0
  wait "$pid" || status=$?
  exit "$status"
fi

build=${1:-build}
case "$build" in
  /*) ;;
  *) build="$root/$build" ;;
esac
if [ ! -x "$build/run/dofdemo" ] || [ ! -x "$build/run/meshview" ]; then
  echo "valgrind: build the programs first (cmake --build $build)" >&2
  exit 2
fi
logs=$(mktemp -d)
failed=0
for program in dofdemo meshview; do
  log="$logs/$program.log"
  status=0
  on_virtual_display "$root/tools/valgrind.sh" --on-display "$program" "$build/run" "$log" || status=$?
  echo "valgrind: $program exit status $status"
  grep -E "ERROR SUMMARY|definitely lost|indirectly lost|suppressed:" "$log" | sed "s/^==[0-9]*== /  /"
  if [ "$status" -ne 0 ] || ! grep -q "ERROR SUMMARY: 0 errors" "$log"; then
    failed=1
    echo "valgrind: $program failed; full report in $log" >&2
  fi
done
[ "$failed" -eq 0 ] && rm -rf "$logs"
exit "$failed"
