#!/usr/bin/env bash
# Runs every benchmark program of a build folder, then the view bench, the
# callgrind count of the host frame and the whole-command figures, keeping
# all their output in BUILD/bench-output.txt, and writes docs/performance.md's
# table from it (bench/perf_table.py): bench/run.sh BUILD
set -euo pipefail
build="${1:-build}"
here=$(cd "$(dirname "$0")" && pwd)
out="$build/bench-output.txt"
status=0
{
  for b in "$build"/bench/*; do
    [ -x "$b" ] && [ -f "$b" ] || continue
    echo "== $(basename "$b")"
    program="$(realpath "$b")"
    (cd "$build/sim" && "$program" --benchmark_counters_tabular=true) || status=1
  done
  echo "== panelhost view"
  "$here/view_bench.sh" "$build" || status=1
  echo "== callgrind: the host frame against its dispatch floor"
  "$here/callgrind.sh" "$build" || status=1
  echo "== panelhost film: speed and shares at both scales"
  "$here/film_bench.sh" "$build" || status=1
  echo "== whole commands"
  "$here/perf_extra.sh" "$build" || status=1
} > >(tee "$out") 2>&1
wait $!  # tee done
python3 "$here/perf_table.py" "$out" "$here/../docs/performance.md" || status=1
exit $status
