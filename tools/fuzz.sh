#!/bin/sh
# Builds the libFuzzer targets with clang-14 (ASan+UBSan) into build-fuzz and
# runs each for its share of the given seconds (default 60 in all):
#   tools/fuzz.sh [seconds]
# The corpora grow in build-fuzz/corpus/<target>, seeded from the test PLY
# files and generated PLY and STL grids; crashes land in build-fuzz/artifacts.
# Fails when a target fails.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
targets="ply_load_fuzzer ply_differential_fuzzer ply_loader_fuzzer ply_pipe_file_fuzzer stl_reader_fuzzer"
count=$(echo $targets | wc -w)
per_target=$(( (seconds + count - 1) / count ))
build=build-fuzz

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVALE_FUZZ=ON -DCORVALE_BUILD_TESTS=OFF -DCORVALE_BUILD_BENCH=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j 2 --target $targets gen_ply

seeds="$build/seeds"
mkdir -p "$seeds" "$build/artifacts"
cp tests/data/ply_regressions/* "$seeds/"
"$build/tools/gen_ply" 16 8 "$seeds/grid8.ply"
"$build/tools/gen_ply" 9 6 "$seeds/grid6.ply"
"$build/tools/gen_ply" 9 3 "$seeds/grid3.ply"
"$build/tools/gen_ply" 9 8 "$seeds/grid8_le.ply" binary_little_endian
"$build/tools/gen_ply" 9 3 "$seeds/grid3_be.ply" binary_big_endian
"$build/tools/gen_ply" 9 3 "$seeds/grid.stl" stl_binary
"$build/tools/gen_ply" 4 3 "$seeds/grid_ascii.stl" stl_ascii
cp fuzz/seeds/* "$seeds/"

status=0
for target in $targets; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/$target.log"
  dict=fuzz/ply.dict
  case $target in stl_*) dict=fuzz/stl.dict ;; esac
  echo "== $target: $per_target s (log: $log)"
  if ! "$build/fuzz/$target" "$corpus" "$seeds" -dict="$dict" -max_len=8192 \
      -max_total_time="$per_target" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" >"$log" 2>&1; then
    status=1
    grep -A 30 -E "ERROR|runtime error|fast and reference" "$log" | head -n 40
  fi
  grep -E "^#[0-9]+[[:space:]]+(DONE|INITED)|stat::number_of_executed_units|stat::peak_rss" "$log"
done
exit $status
