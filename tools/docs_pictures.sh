#!/bin/sh
# Remakes the README's pictures in docs/: dofdemo well into its timeline,
# where the lens blurs the near and far objects, the turning cube of
# meshview, and the model viewer on the bundled cat, as it is and coloured
# by height. The first two are screenshots of the running program under a
# virtual X server, the cat pictures meshview's own --output; each is
# scaled to half size.
#   tools/docs_pictures.sh [seconds into dofdemo (25)]
set -eu
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"
configure_build_folder build >/dev/null
build_targets build dofdemo meshview >/dev/null
mkdir -p docs
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT

shoot() {
  name=$1 seconds=$2 program=$3
  shift 3
  on_virtual_display python3 tools/screenshot_run.py build/run "$program" "$seconds" "$shots/$name.png" "$@" >/dev/null
  /usr/bin/convert "$shots/$name.png" -resize 50% -strip "docs/$name.png"
  echo "docs/$name.png"
}

# meshview draws the picture itself, off screen, and quits.
draw() {
  name=$1
  shift
  on_virtual_display build/run/meshview "$(pwd)/models/cat.ply" --output "$shots/$name.png" "$@" >/dev/null
  /usr/bin/convert "$shots/$name.png" -resize 50% -strip "docs/$name.png"
  echo "docs/$name.png"
}

shoot dofdemo "${1:-25}" dofdemo
shoot meshview 5 meshview
draw meshview-cat
draw meshview-cat-height --color-by y --azimuth 25 --elevation 5
