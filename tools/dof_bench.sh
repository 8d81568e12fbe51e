#!/bin/sh
# Frame cost of dofdemo by pass under a virtual X server, without pacing,
# next to the floor frame of the same structure (one full-screen quad per
# pass) drawn in turn with it, and the ratio of the two:
#   tools/dof_bench.sh [frames (400)] [first frame (0)] [lit|unlit|flat]
# unlit draws the scene pass without its lighting, flat without lighting and
# textures (a colour from the texture coordinates); both still write the lens
# data, so the depth-of-field pass does the same work. They show what the
# scene pass costs below its shading, and so how near F0 any lit frame can come.
# Other work on the machine shows in the absolute figures; the ratios hold
# better, and runs made together compare best.
set -eu
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"
variant=${3:-lit}
configure_build_folder build >/dev/null
build_targets build dof_frame_bench >/dev/null

run=build/run
work=$(mktemp -d)
trap 'rm -rf "$work"; [ "$run" = build/run ] || rm -rf "$run"' EXIT
if [ "$variant" != lit ]; then
  run=$(mktemp -d)
  for entry in build/run/*; do ln -s "$(pwd)/$entry" "$run/"; done
  rm "$run/shader"
  cp -r build/run/shader "$run/shader"
  scene=$run/shader/firstshader.frag
  case "$variant" in
    unlit|flat) sed -i 's/^\( *vec3 lit = \)shade(.*);$/\1albedo;/' "$scene" ;;
    *) echo "usage: tools/dof_bench.sh [frames] [first frame] [lit|unlit|flat]" >&2; exit 2 ;;
  esac
  [ "$variant" = flat ] && sed -i 's/texture2D(texture0, v_texCoord)\.rgb/vec3(v_texCoord, 0.5)/' "$scene"
  if ! grep -q 'vec3 lit = albedo;' "$scene" ||
     { [ "$variant" = flat ] && ! grep -q 'vec3(v_texCoord, 0.5)' "$scene"; }; then
    echo "dof_bench: the scene shader no longer has the lines this variant replaces" >&2
    exit 1
  fi
fi

# The figures go through a file: a pipe would hide the benchmark's failure.
cd "$run"
if ! on_virtual_display ./dof_frame_bench "${1:-400}" "${2:-0}" >"$work/out"; then
  cat "$work/out" >&2
  echo "dof_bench: the frame benchmark failed ($variant scene pass)" >&2
  exit 1
fi
grep -v -e '^____ ' -e '^Texture: ' -e '^Scene: ' -e '^Main: ' "$work/out"
echo "scene pass: $variant, load: $(cut -d' ' -f1-3 /proc/loadavg)"
