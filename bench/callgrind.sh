#!/usr/bin/env bash
# Instructions per host frame (valgrind's callgrind, no timing noise) of the
# module's frame and of its dispatch floor (bench/frame_bench.cpp), their
# ratio, and the module's five most expensive callbacks by instructions per
# frame, counted inclusive of what they call.
#   bench/callgrind.sh BUILD [FRAMES]
set -euo pipefail
build=$(realpath "${1:-build}")
frames=${2:-200}
here=$(cd "$(dirname "$0")" && pwd)
command -v valgrind >/dev/null || { echo "callgrind: needs valgrind (tools/install-deps.sh)"; exit 0; }
work=$build/bench-callgrind
mkdir -p "$work"
declare -A ir
for mode in module floor; do
  (cd "$build/sim" && KV_FRAME_MODE=$mode KV_FRAME_COUNT=$frames \
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/$mode.out" \
    "$build/bench/frame_bench" --benchmark_filter=BM_CallgrindFrames >/dev/null 2>"$work/$mode.log")
  ir[$mode]=$(python3 "$here/callgrind_callbacks.py" "$work/$mode.out" "$frames" 0 | awk '{print $NF}')
done
echo "instructions per frame over $frames frames: module ${ir[module]}, dispatch floor ${ir[floor]}"
echo "the five most expensive callbacks (instructions per frame, inclusive):"
python3 "$here/callgrind_callbacks.py" "$work/module.out" "$frames" 5 | tail -n +2
awk -v m="${ir[module]}" -v f="${ir[floor]}" 'BEGIN {
  printf "perf-row|host frame vs dispatch floor (instructions)|%d|%d|%.2f|<= 1.3\n", m, f, m / f }'
