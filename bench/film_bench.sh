#!/usr/bin/env bash
# The film's speed: panelhost film --stats over the demo flight's take-off
# (60 s of flight at 30 frames a second), at half scale (as make run films)
# and at full scale. Prints the speed as a ratio to real time and the shares
# of the time in the module, in drawing and in writing to ffmpeg (its
# encoding: the pipe is written as fast as ffmpeg takes the frames).
#   bench/film_bench.sh BUILD
set -euo pipefail
build="$(realpath "${1:-build}")"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for scale in 0.5 1; do
  echo "-- scale $scale, $(nproc) cores"
  "$build/sim/panelhost" film --panel "$root/share/panel.cfg" --flight "$build/sim/flights/demo.csv" \
    --from 190000 --to 250000 --scale "$scale" --stats -o "$out/film.mp4" 2>/dev/null
done
