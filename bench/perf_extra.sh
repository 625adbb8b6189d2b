#!/usr/bin/env bash
# The figures for docs/performance.md that are whole commands rather than
# benchmark programs, as perf-row lines (bench/perf_table.py): the film's
# speed against real time and the peak memory of `panelhost run`, `render`
# and `view`, each under /usr/bin/time (the film is not pinned: ffmpeg uses
# several cores).
#   bench/perf_extra.sh BUILD
set -uo pipefail
build=$(realpath "${1:-build}")
src=$(cd "$(dirname "$0")/.." && pwd)
sim=$build/sim
work=$build/bench-extra
mkdir -p "$work"
cd "$sim"  # as the simulator runs: in its folder
peak() {  # ROW COMMAND...: the command's maximum resident set, in MB
  local row=$1
  shift
  if /usr/bin/time -f "%M" -o "$work/peak.txt" "$@" >/dev/null 2>&1; then
    awk -v row="$row" '{ printf "perf-row|%s|%.1f MB|-|-|none set\n", row, $1 / 1024 }' "$work/peak.txt"
  else
    echo "perf-row|$row|failed|-|-|none set"
  fi
}
# Ten seconds of the demo flight filmed (MP4 through ffmpeg); the speed is
# film time over the time taken, as `film --stats` prints it.
if command -v ffmpeg >/dev/null; then
  line=$("$sim/panelhost" film --flight "$sim/flights/demo.csv" --from 0 --to 10000 --stats \
    -o "$work/film.mp4" 2>&1 | grep -o '[0-9.]*x real time' | head -1)
  x=${line%%x*}
  [ -n "$x" ] && echo "perf-row|film speed vs real time|${x}x|1x|$x|none set"
fi
peak "peak memory of run (every scenario in tests/scenarios)" \
  "$sim/panelhost" run -q "$src"/tests/scenarios/*.scn
peak "peak memory of render (share/panel.cfg)" \
  "$sim/panelhost" render --panel "$src/share/panel.cfg" -o "$work/panel.png"
if command -v xvfb-run >/dev/null; then
  SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 3840x2160x24" \
    /usr/bin/time -f "%M" -o "$work/peak.txt" "$sim/panelhost" view --no-side-panel \
    --size 3840x2160 --fit --frames 60 --redraw-all >/dev/null 2>&1 &&
    awk '{ printf "perf-row|peak memory of view (3840x2160 fit)|%.1f MB|-|-|none set\n", $1 / 1024 }' \
      "$work/peak.txt"
fi
# `make test` builds two more trees and runs the Wine suite: minutes, not
# part of a bench run.
echo "perf-row|make test wall time|not measured|-|-|none set"
