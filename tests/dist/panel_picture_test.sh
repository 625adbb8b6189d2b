#!/usr/bin/env bash
# docs/panel.png, the picture the README opens with, is the panel as drawn now:
# share/panel.cfg rendered again must give the same pixels.
#   panel_picture_test.sh PNG_SAME COMMITTED.png SCRATCH.png PANELHOST RENDER-ARGS...
set -uo pipefail
same=$1 committed=$2 fresh=$3 prog=$4
shift 4
mkdir -p "$(dirname "$fresh")"
"$prog" render "$@" -o "$fresh" || { echo "FAIL: panelhost render $* failed"; exit 1; }
if ! out=$("$same" "$committed" "$fresh"); then
  echo "FAIL: $committed is not the panel as drawn now: ${out:-see above}"
  echo "refresh it with: make panel-picture   (then commit docs/panel.png)"
  exit 1
fi
echo "docs/panel.png is current"
