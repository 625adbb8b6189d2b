#!/usr/bin/env bash
# Instructions per drawing of share/panel.cfg (valgrind's callgrind, no timing
# noise): 300 frames of render_bench's flight, only changed gauges drawn and
# every gauge drawn, counted inside PanelRenderer::draw alone; then the five
# most expensive functions of the flight, inclusive.
#   bench/render_bench_callgrind.sh BUILD
set -euo pipefail
build=$(realpath "${1:-build}")
command -v valgrind >/dev/null || { echo "render callgrind: needs valgrind (tools/install-deps.sh)"; exit 0; }
work=$build/bench-render-callgrind
mkdir -p "$work"
frames=300
for arg in 0 1; do
  (cd "$build/sim" && valgrind --tool=callgrind --toggle-collect='PanelRenderer::draw*' \
    --callgrind-out-file="$work/flight$arg.out" "$build/bench/render_bench" \
    --benchmark_filter="BM_CallgrindFlight/$arg/" >/dev/null 2>"$work/flight$arg.log")
  total=$(callgrind_annotate "$work/flight$arg.out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  label=$([ "$arg" = 0 ] && echo "flight frame (changed gauges)" || echo "every gauge drawn")
  echo "$label: $((total / frames)) instructions a frame"
done
echo "most expensive in the flight (instructions a frame, inclusive):"
callgrind_annotate --inclusive=yes "$work/flight0.out" 2>/dev/null |
  awk -v n=$frames 'k < 6 && / host\// && !/PanelRenderer::draw/ {
    v = $1; gsub(",", "", v); f = substr($0, index($0, " host/") + 1)
    sub(/\(anonymous namespace\)::/, "", f); sub(/\(.*/, "", f)
    if (!(f in seen)) { seen[f] = 1; printf "  %10d %s\n", v / n, f; ++k } }'
