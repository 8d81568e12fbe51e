#!/bin/sh
# Installs what is missing, builds, and runs the whole test suite under a
# virtual X server. With --sanitize the build uses ASan+UBSan.
set -eu
cd "$(dirname "$0")/.."

build=build
cmake_flags=""
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  cmake_flags="-DCORVALE_SANITIZE=ON -DCORVALE_BUILD_BENCH=OFF"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export LSAN_OPTIONS="use_tls=0:suppressions=$(pwd)/tests/sanitizer/lsan.supp"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  if [ -f "$(pwd)/tests/sanitizer/libnodlclose.so.c" ]; then :; fi
fi

tools/install-deps.sh
# shellcheck disable=SC2086
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo $cmake_flags
cmake --build "$build" -j "$(nproc)"
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest --test-dir "$build" --output-on-failure -j 2
