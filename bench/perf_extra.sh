#!/usr/bin/env bash
# The figures for docs/performance.md that are whole commands rather than
# benchmark programs, as perf-row lines (bench/perf_table.py): the film's
# speed against real time, and the peak memory of `panelhost run`, `render`
# and `view`, each against the host with only the module loaded.
#   bench/perf_extra.sh BUILD
# Peak memory is the maximum resident set /usr/bin/time reports. Each command
# runs three times, each time right after its reference (`panelhost list`:
# the host started, the module loaded and its catalogue listed, nothing run or
# drawn), both as whole processes from the simulator folder; the figure and
# the reference are the medians, min-max beside them, and the ratio the
# medians'. The film is three runs of ten seconds of the demo flight, not
# pinned (ffmpeg uses several cores).
set -uo pipefail
case "${1:-}" in
  -h | --help)
    sed -n '2,13s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
esac
[ -x "${1:-build}/sim/panelhost" ] || {
  echo "bench/perf_extra.sh: ${1:-build}/sim/panelhost is missing (build first)" >&2
  exit 2
}
build=$(realpath "${1:-build}")
src=$(cd "$(dirname "$0")/.." && pwd)
sim=$build/sim
work=$build/bench-extra
runs=3
mkdir -p "$work"
cd "$sim"  # as the simulator runs: in its folder

# Prints "median (min-max)" of its numeric arguments with one decimal.
spread() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) exit 1
    printf "%.1f (%.1f-%.1f)\n", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

# kb COMMAND...: the command's maximum resident set in kB on stdout, nothing
# (and a non-zero status) if the command failed or time printed no figure.
kb() {
  rm -f "$work/peak.txt"
  /usr/bin/time -f "%M" -o "$work/peak.txt" "$@" >/dev/null 2>&1 || return 1
  local k
  k=$(tail -n 1 "$work/peak.txt")
  [[ $k =~ ^[0-9]+$ ]] || return 1
  echo "$k"
}

# peak ROW COMMAND...: the row for COMMAND's peak memory against the
# reference's, paired and repeated.
peak() {
  local row=$1 i k r
  shift
  local -a mine=() refs=()
  for ((i = 0; i < runs; i++)); do
    r=$(kb "$sim/panelhost" list) && k=$("$@") || {
      echo "perf-row|$row|failed|-|-|none set"
      echo "peak memory: failed: $row" >&2
      return 1
    }
    refs+=("$(awk -v k="$r" 'BEGIN { print k / 1024 }')")
    mine+=("$(awk -v k="$k" 'BEGIN { print k / 1024 }')")
  done
  local m f ratio
  m=$(spread "${mine[@]}")
  f=$(spread "${refs[@]}")
  ratio=$(awk -v a="${m%% *}" -v b="${f%% *}" 'BEGIN { printf "%.2f", a / b }')
  echo "peak memory, MB, median (min-max) of $runs: ${row#peak memory of }: $m, panelhost list: $f"
  echo "perf-row|$row|${m%% *} MB (${m#* (}|${f%% *} MB (${f#* (}|$ratio|none set"
}

status=0

# The film: `film --stats` prints the film time over the time taken.
if command -v ffmpeg >/dev/null; then
  speeds=()
  for ((i = 0; i < runs; i++)); do
    line=$("$sim/panelhost" film --flight "$sim/flights/demo.csv" --from 0 --to 10000 --stats \
      -o "$work/film.mp4" 2>&1 | grep -o '[0-9.]*x real time' | head -1)
    [ -n "$line" ] && speeds+=("${line%%x*}")
  done
  if [ ${#speeds[@]} -eq "$runs" ]; then
    s=$(spread "${speeds[@]}")
    echo "film speed, times real time, median (min-max) of $runs: $s"
    echo "perf-row|film speed vs real time|${s%% *}x (${s#* (}|1x|${s%% *}|none set"
  else
    echo "perf-row|film speed vs real time|failed|1x|-|none set"
    status=1
  fi
fi

run_all() { kb "$sim/panelhost" run -q "$src"/tests/scenarios/*.scn; }
peak "peak memory of run (every scenario in tests/scenarios)" run_all || status=1

render_panel() { kb "$sim/panelhost" render --panel "$src/share/panel.cfg" -o "$work/panel.png"; }
peak "peak memory of render (share/panel.cfg)" render_panel || status=1

# The view on an Xvfb screen of its size, SDL's software renderer, 60 frames
# that draw every gauge; time measures panelhost itself, not xvfb-run.
view_fit() {
  SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 3840x2160x24" \
    /usr/bin/time -f "%M" -o "$work/peak-view.txt" "$sim/panelhost" view --no-side-panel \
    --size 3840x2160 --fit --frames 60 --redraw-all >/dev/null 2>&1 || return 1
  local k
  k=$(tail -n 1 "$work/peak-view.txt")
  [[ $k =~ ^[0-9]+$ ]] || return 1
  echo "$k"
}
if command -v xvfb-run >/dev/null; then
  peak "peak memory of view (3840x2160 fit)" view_fit || status=1
else
  echo "peak memory of view: needs xvfb-run (tools/install-deps.sh)"
fi
exit $status
