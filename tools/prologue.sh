# shellcheck shell=sh
# Sourced by the scripts in this folder (. "$(dirname "$0")/prologue.sh"):
# moves to the source folder's root and gives them
#   configure_build_folder FOLDER [CMAKE OPTION...]
#       configures FOLDER as a RelWithDebInfo build (the options after it)
#   build_targets FOLDER [TARGET...]
#       builds those targets in FOLDER (everything without any)
#   on_virtual_display COMMAND [ARGUMENT...]
#       runs the command on a private virtual X server, 1920x1080 at 24 bits,
#       with SDL set to use it and no sound
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)

configure_build_folder() {
  folder=$1
  shift
  cmake -S "$root" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

build_targets() {
  folder=$1
  shift
  if [ $# -gt 0 ]; then
    set -- --target "$@"
  fi
  cmake --build "$folder" -j "$(nproc)" "$@"
}

on_virtual_display() {
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$@"
}
