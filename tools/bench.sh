#!/bin/sh
# Builds and runs every benchmark: tools/bench.sh [repetitions] (default 5).
# Ends with the dofdemo and model viewer frame benchmarks (tools/dof_bench.sh,
# tools/model_bench.sh).
# Prints the median of the repetitions. The PLY grids (100k and 1M vertices,
# 3/6/8 properties, and the 1M grids of 3 and 8 in both binary byte orders,
# ~600 MB) and the 1M-triangle grid as STL and PLY (~300 MB) are written into
# build/bench/ply on first use.
set -eu
# shellcheck source=tools/prologue.sh
. "$(dirname "$0")/prologue.sh"
repetitions=${1:-5}
configure_build_folder build >/dev/null
build_targets build matrix_bench ply_bench model_read_bench gen_ply
for bench in build/bench/matrix_bench build/bench/ply_bench build/bench/model_read_bench; do
  "$bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_display_aggregates_only=true --benchmark_counters_tabular=true
done
# The dofdemo frame by pass, under its own virtual X server.
tools/dof_bench.sh 300
# The model viewer frame on the cat and a 1M-vertex grid.
tools/model_bench.sh 100
