#!/usr/bin/env bash
# The kvtwin aircraft in FlightGear, checked through the property server:
# every published property present, both engines running and answering their
# power and condition levers (fuel off and relight included), gear and flap
# transit times, and the autopilot holding altitude and heading meanwhile.
# Skips (77) without FlightGear or xvfb-run.
#   aircraft_check.sh [FG_HOME]   (a kept FG_HOME starts warm: 8-13 s)
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -gt 1 ] || [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  echo "usage: aircraft_check.sh [FG_HOME]"
  [ $# -gt 1 ] && exit 2 || exit 0
fi
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
home=${1:-}
exec python3 "$here/aircraft_probe.py" check ${home:+--fg-home "$home"}
