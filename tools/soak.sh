#!/bin/sh
# Runs dofdemo on a virtual X server with its normal pacing for a while,
# samples its resident memory every few seconds and counts GL errors before
# every buffer swap (a preloaded shim, tools/swap_gl_check.c). Prints the
# figures; fails on any GL error, on an unclean or early exit, or when resident
# memory peaks more than 2 MB above its level at the end of the warm-up (the first minute; a third of the
# run for runs shorter than three minutes).
#   tools/soak.sh [minutes] [build folder]        (defaults: 10, build)
set -eu
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"

sample_seconds=5
growth_limit_kb=2048

if [ "${1:-}" = "--on-display" ]; then
  # On the display that xvfb-run set up: $2 run folder, $3 seconds,
  # $4 warm-up seconds, $5 shim, $6 work folder.
  run=$2 seconds=$3 warmup=$4 shim=$5 work=$6
  cd "$run"
  LD_PRELOAD="$shim" SWAP_GL_CHECK_REPORT="$work/report" \
    ./dofdemo >"$work/out.log" 2>"$work/err.log" &
  pid=$!
  : >"$work/rss"
  ended_early=0
  elapsed=0
  while [ "$elapsed" -lt "$seconds" ]; do
    sleep "$sample_seconds"
    elapsed=$((elapsed + sample_seconds))
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || rss=""
    if [ -z "$rss" ]; then
      echo "soak: dofdemo ended after about $elapsed s, before the run was over" >&2
      ended_early=1
      break
    fi
    echo "$elapsed $rss" >>"$work/rss"
  done
  # SDL turns SIGTERM into its quit event: the program leaves its loop and
  # exits as after Escape, and the shim writes its counts.
  # A program that does not quit within half a minute is killed, so the
  # soak never hangs; the killed status fails the run.
  kill -TERM "$pid" 2>/dev/null || true
  ( sleep 30; kill -KILL "$pid" 2>/dev/null ) >/dev/null 2>&1 &
  watchdog=$!
  status=0
  wait "$pid" || status=$?
  kill "$watchdog" 2>/dev/null || true
  if [ "$status" -eq 0 ] && [ "$ended_early" -eq 1 ]; then
    status=1
  fi
  exit "$status"
fi

minutes=${1:-10}
build=${2:-build}
case "$minutes" in
  ''|*[!0-9.]*|*.*.*) echo "soak: minutes must be a number, not '$minutes'" >&2; exit 2 ;;
esac
case "$build" in
  /*) ;;
  *) build="$root/$build" ;;
esac
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60 + 0.5); if (s < 15) s = 15; print s - s % 5 }')
warmup=$(awk -v s="$seconds" 'BEGIN { w = (s < 180) ? s / 3 : 60; print w - w % 5 }')

if [ ! -f "$build/CMakeCache.txt" ]; then
  tools/install-deps.sh
  configure_build_folder "$build"
fi
build_targets "$build" dofdemo swap_gl_check stage_resources >/dev/null
shim="$build/tools/libswap_gl_check.so"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "soak: dofdemo for $seconds s, memory sampled every $sample_seconds s, warm-up $warmup s"
status=0
on_virtual_display "$root/tools/soak.sh" --on-display "$build/run" "$seconds" "$warmup" "$shim" "$work" || status=$?

frames=$(awk '$1 == "frames" { print $2 }' "$work/report" 2>/dev/null || true)
errors=$(awk '$1 == "glerrors" { print $2 }' "$work/report" 2>/dev/null || true)
failed=0
if [ "$status" -ne 0 ]; then
  echo "soak: dofdemo exit status $status" >&2
  failed=1
fi
if [ -z "$frames" ] || [ "$frames" -eq 0 ]; then
  echo "soak: no frame was counted (is the shim preloaded?)" >&2
  failed=1
fi
awk -v warmup="$warmup" -v limit="$growth_limit_kb" -v frames="${frames:-0}" -v errors="${errors:-?}" '
  NR == 1 { first = $2; firstAt = $1 }
  $1 <= warmup { base = $2; baseAt = $1 }
  $1 > warmup && $2 > peak { peak = $2 }
  $1 % 60 == 0 { minutes = minutes sprintf(" %.1f", $2 / 1024) }
  { last = $2; lastAt = $1 }
  END {
    if (NR == 0) { print "soak: no memory sample"; exit 1 }
    if (base == "") { base = first; baseAt = 0 }
    if (peak == "") peak = last
    printf "soak: frames %d in %d s (%.1f per second), GL errors %s\n", frames, lastAt, frames / lastAt, errors
    printf "soak: resident memory %.1f MB at %d s, %.1f MB at %d s (end of warm-up), peak after it %.1f MB, %.1f MB at %d s\n",
           first / 1024, firstAt, base / 1024, baseAt, peak / 1024, last / 1024, lastAt
    if (minutes != "") print "soak: resident memory at each full minute, MB:" minutes
    growth = peak - base
    printf "soak: growth after the warm-up, to its peak, %+.2f MB (limit %.1f MB)\n", growth / 1024, limit / 1024
    exit growth > limit
  }' "$work/rss" || failed=1
if [ "${errors:-1}" != 0 ]; then
  echo "soak: GL errors reported:" >&2
  grep "swap_gl_check" "$work/err.log" >&2 || true
  failed=1
fi
grep "^Frametimer" "$work/out.log" | tail -n 2 | sed 's/^/soak: last rate lines: /' || true
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED; dofdemo's standard error ends with:" >&2
  tail -n 20 "$work/err.log" >&2 || true
  exit 1
fi
echo "soak: passed"
