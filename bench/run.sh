#!/usr/bin/env bash
# Runs every benchmark program of a build folder: bench/run.sh BUILD
set -euo pipefail
build="${1:-build}"
status=0
for b in "$build"/bench/*; do
  [ -x "$b" ] && [ -f "$b" ] || continue
  echo "== $(basename "$b")"
  program="$(realpath "$b")"
  (cd "$build/sim" && "$program" --benchmark_counters_tabular=true) || status=1
done
echo "== panelhost film"
"$(dirname "$0")/film_bench.sh" "$build" || status=1
echo "== panelhost view"
"$(dirname "$0")/view_bench.sh" "$build" || status=1
exit $status
