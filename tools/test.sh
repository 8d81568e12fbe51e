#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite under a
# virtual X server. With --sanitize the build uses ASan+UBSan.
set -eu
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"

build=build
cmake_flags=""
if [ "${1:-}" = "--sanitize" ]; then
  build="build-asan"
  cmake_flags="-DCORVALE_SANITIZE=ON -DCORVALE_BUILD_BENCH=OFF"
fi

tools/install-deps.sh
# shellcheck disable=SC2086
configure_build_folder "$build" $cmake_flags
build_targets "$build"
if [ "$build" = build-asan ]; then
  # The GL driver leaks by design; keep it loaded so the suppressions can
  # name it, and leave everything in project code reportable.
  export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0"
  export LSAN_OPTIONS="use_tls=0:suppressions=$(pwd)/tests/sanitizer/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LD_PRELOAD="$(pwd)/$build/tests/libkeep_loaded.so"
fi
on_virtual_display ctest --test-dir "$build" --output-on-failure -j 2
