#!/usr/bin/env bash
# A whole flight of the kvtwin in FlightGear (not part of make test: about
# twelve minutes, FlightGear's --speed-up keeps 2020.3 from starting here):
# take-off from runway 08 at PHTO, climb, cruise out, turn back, localizer
# and glide slope of runway 26, flare, landing and stop on the runway, under
# the autopilot with scripted power, flap, gear, rotation, flare and brake
# inputs. Skips (77) without FlightGear or xvfb-run.
#   aircraft_flight.sh [FG_HOME]
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -gt 1 ] || [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  echo "usage: aircraft_flight.sh [FG_HOME]"
  [ $# -gt 1 ] && exit 2 || exit 0
fi
command -v python3 >/dev/null || { echo "skipped: python3 is not installed"; exit 77; }
home=${1:-}
exec python3 "$here/aircraft_probe.py" flight ${home:+--fg-home "$home"}
