#!/usr/bin/env bash
# Runs every benchmark program of a build folder, then the view bench, the
# callgrind counts of the host frame and of the panel's drawing, the film
# bench and the whole-command figures, keeping all their output in
# BUILD/bench-output.txt, and writes docs/performance.md's table from it
# (bench/perf_table.py), with the latest passed `make test` of
# BUILD/make-test-times.txt (or of the file TEST_TIMES names).
#   bench/run.sh BUILD
set -euo pipefail
case "${1:-}" in
  -h | --help)
    sed -n '2,7s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
esac
[ $# -le 1 ] || { echo "bench/run.sh: one build folder, not $# arguments" >&2; exit 2; }
build="${1:-build}"
[ -x "$build/sim/panelhost" ] || {
  echo "bench/run.sh: $build/sim/panelhost is missing: build with -DKV_BENCH=ON first (make bench)" >&2
  exit 2
}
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
  echo "== callgrind: the panel's drawing"
  "$here/render_bench_callgrind.sh" "$build" || status=1
  echo "== panelhost film: speed and shares at both scales"
  "$here/film_bench.sh" "$build" || status=1
  echo "== whole commands"
  "$here/perf_extra.sh" "$build" || status=1
} > >(tee "$out") 2>&1
wait $!  # tee done
# The tree and the machine's load as the run ends, for the table's heading.
commit=$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown)
[ -z "$(git -C "$here" status --porcelain --untracked-files=no 2>/dev/null)" ] || commit="$commit+changes"
echo "bench-run|commit=$commit|load=$(cut -d ' ' -f 1 /proc/loadavg)" >>"$out"
python3 "$here/perf_table.py" "$out" "$here/../docs/performance.md" \
  "${TEST_TIMES:-$build/make-test-times.txt}" || status=1
exit $status
