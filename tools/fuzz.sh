#!/bin/sh
# Builds the libFuzzer targets with clang-14 (ASan+UBSan) into build-fuzz and
# runs each for an equal share of the given seconds (default 60 in all):
#   tools/fuzz.sh [seconds]
# The corpora grow in build-fuzz/corpus/<target>, seeded from the test PLY
# files, generated PLY and STL grids, and OBJ samples from make_obj for the
# OBJ reader; crashes land in build-fuzz/artifacts. Fails when a target fails.
set -eu
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"
seconds=${1:-60}
targets="ply_load_fuzzer ply_differential_fuzzer ply_reader_fuzzer ply_pipe_file_fuzzer obj_reader_fuzzer stl_reader_fuzzer
  stl_pipe_file_fuzzer"
count=$(echo "$targets" | wc -w)
per_target=$(( (seconds + count - 1) / count ))
build="build-fuzz"

configure_build_folder "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCORVALE_FUZZ=ON -DCORVALE_BUILD_TESTS=OFF -DCORVALE_BUILD_BENCH=OFF >/dev/null
# shellcheck disable=SC2086
build_targets "$build" $targets gen_ply make_obj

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
# Longer than the STL reader's head: from a pipe, their size is unknown.
"$build/tools/gen_ply" 64 3 "$seeds/grid64.stl" stl_binary
"$build/tools/gen_ply" 16 3 "$seeds/grid16_ascii.stl" stl_ascii
cp fuzz/seeds/* "$seeds/"
obj_seeds="$build/obj_seeds"
mkdir -p "$obj_seeds"
"$build/tools/make_obj" samples "$build/obj_samples"
cp "$build"/obj_samples/*.obj "$obj_seeds/"
# The OBJ fuzzer writes what follows a line "#mtl" as m.mtl beside its input.
{ sed 's/^mtllib cube.mtl/mtllib m.mtl/' "$build/obj_samples/cube.obj"; echo "#mtl"
  cat "$build/obj_samples/cube.mtl"; } >"$obj_seeds/cube_with_mtl.obj"
"$build/tools/gen_ply" 16 8 "$build/obj_samples/grid8.ply"
"$build/tools/make_obj" from_ply "$build/obj_samples/grid8.ply" "$obj_seeds/grid8.obj"

status=0
for target in $targets; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  log="$build/$target.log"
  target_seeds=$seeds
  dict=fuzz/ply.dict
  case $target in
    obj_*) target_seeds=$obj_seeds; dict=fuzz/obj.dict ;;
    stl_*) dict=fuzz/stl.dict ;;
  esac
  echo "== $target: $per_target s (log: $log)"
  if ! "$build/fuzz/$target" "$corpus" "$target_seeds" -dict="$dict" -max_len=8192 \
      -max_total_time="$per_target" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" >"$log" 2>&1; then
    status=1
    grep -A 30 -E "ERROR|runtime error|fast and reference" "$log" | head -n 40
  fi
  grep -E "^#[0-9]+[[:space:]]+(DONE|INITED)|stat::number_of_executed_units|stat::peak_rss" "$log"
done
exit $status
