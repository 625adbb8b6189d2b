#!/usr/bin/env bash
# The view in a scripted session, under Xvfb (run by xvfb-run): xdotool
# presses the overhead's battery switches and two glareshield buttons; the
# view's trace must show the mouse functions called with the points and
# flags of the rectangles' boxes and the key events sent, and its own
# screenshots the overhead and glareshield exactly as panelhost render draws
# the same state at 1:1.
#   session_test.sh PANELHOST PNG_DIFF SOURCE_DIR OUT_DIR
set -euo pipefail
panelhost=$1 png_diff=$2 src=$3 out=$4
rm -rf "$out" && mkdir -p "$out" && cd "$out"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$panelhost" view --check || fail "no window can be opened on DISPLAY=$DISPLAY"
"$panelhost" view --no-side-panel --trace trace.jsonl 2>view.err &
view=$!
trap 'kill $view 2>/dev/null || true' EXIT
wid=$(timeout 30 xdotool search --sync --name "^Panel host" | head -1)
[ -n "$wid" ] || fail "the view's window did not appear"

press() {  # GAUGE:RECT
  local x y
  read -r x y < <("$panelhost" view --no-side-panel --locate "$1")
  xdotool mousemove --window "$wid" "$x" "$y" click 1
}
# Events reach the view in order: each press is handled, and a frame run,
# before the screenshot key's drawing.
press OH:l_bat
press OH:r_bat
xdotool key --window "$wid" F12  # panelhost-view-1.png: both batteries off
press OH:l_bat
press OH:r_bat
press GS:hdg
press GS:climb
xdotool key --window "$wid" F12  # panelhost-view-2.png: on again
# A stepping rectangle held for a second repeats; a wheel notch over either
# half of a pair steps with the half its direction names.
read -r x y < <("$panelhost" view --no-side-panel --locate GS:alt_win_inc)
xdotool mousemove --window "$wid" "$x" "$y" mousedown 1
sleep 1
xdotool mouseup 1
read -r x y < <("$panelhost" view --no-side-panel --locate GS:alt_win_dec)
xdotool mousemove --window "$wid" "$x" "$y" click 4
read -r x y < <("$panelhost" view --no-side-panel --locate GS:alt_win_inc)
xdotool mousemove --window "$wid" "$x" "$y" click 5
xdotool key --window "$wid" q
status=0
timeout 30 tail --pid=$view -f /dev/null || fail "the view did not quit"
wait $view || status=$?
trap - EXIT
[ "$status" = 0 ] || { cat view.err >&2; fail "the view exited with status $status"; }
for n in 1 2; do
  for i in $(seq 50); do [ -s panelhost-view-$n.png ] && break; sleep 0.1; done
  [ -s panelhost-view-$n.png ] || fail "no screenshot panelhost-view-$n.png"
done

# The trace: the four switch presses at the boxes' points, with the flags.
mouse=$(grep '"type":"mouse"' trace.jsonl | sed 's/.*"gauge"/"gauge"/' | head -6)
want='"gauge":"OH","rect":1,"name":"l_bat","x":20,"y":22,"flags":"0x20000000"}
"gauge":"OH","rect":2,"name":"r_bat","x":20,"y":22,"flags":"0x20000000"}
"gauge":"OH","rect":1,"name":"l_bat","x":20,"y":22,"flags":"0x20000000"}
"gauge":"OH","rect":2,"name":"r_bat","x":20,"y":22,"flags":"0x20000000"}
"gauge":"GS","rect":0,"name":"hdg","key_event":"0x10106"}
"gauge":"GS","rect":22,"name":"climb","x":22,"y":15,"flags":"0x20000000"}'
[ "$mouse" = "$want" ] || fail "the trace's presses were:
$mouse
expected:
$want"
# Held: the press and, 400 ms on, repeats ten a second (at least one in the
# second held, however loaded the machine); then the two notches.
steps=$(grep '"type":"mouse"' trace.jsonl | sed 's/.*"gauge"/"gauge"/' | tail -n +7)
held=$(grep -c '"rect":6,"name":"alt_win_inc","key_event":"0x10164"' <<<"$steps" || true)
[ "$held" -ge 3 ] || fail "alt_win_inc held for a second pressed $held times (press, wheel and repeats):
$steps"
[ "$(tail -2 <<<"$steps")" = '"gauge":"GS","rect":6,"name":"alt_win_inc","key_event":"0x10164"}
"gauge":"GS","rect":5,"name":"alt_win_dec","key_event":"0x10165"}' ] ||
  fail "the wheel notches stepped:
$(tail -2 <<<"$steps")"
grep -q '"type":"key".*"event":"0x10106".*"by_host":true' trace.jsonl ||
  fail "the heading-mode key event the host sends is not in the trace"

# The same states drawn by panelhost render: the overhead and the glareshield
# pixel for pixel.
# The gauges installed in the order the panel places them, as the view does.
install="install $(grep -o 'KALVER![A-Z0-9]*' "$src/share/panel.cfg" | sed 's/KALVER!//' | awk '!seen[$0]++' | tr '\n' ' ')"
printf '%s\nframe\nclick OH l_bat\nclick OH r_bat\nframes 10\n' "$install" >off.scn
printf '%s\nframe\nclick OH l_bat\nclick OH r_bat\nframe\nclick OH l_bat\nclick OH r_bat\nclick GS hdg\nclick GS climb\nframes 10\n' "$install" >on.scn
for state in off on; do
  "$panelhost" render --panel "$src/share/panel.cfg" --scenario $state.scn -o render-$state.png
done
check() {  # SCREENSHOT RENDER GAUGE
  local x y w h
  read -r x y w h < <("$panelhost" view --no-side-panel --locate "$3")
  "$png_diff" "$1" "$x" "$y" "$2" "$x" "$y" "$w" "$h" >diff.txt ||
    fail "$3 in $1 differs from $2: $(cat diff.txt)"
}
for g in OH GS; do
  check panelhost-view-1.png render-off.png $g
  check panelhost-view-2.png render-on.png $g
done
# And the presses changed the overhead: off and on are different pictures.
read -r x y w h < <("$panelhost" view --no-side-panel --locate OH)
! "$png_diff" panelhost-view-1.png "$x" "$y" panelhost-view-2.png "$x" "$y" "$w" "$h" >/dev/null ||
  fail "the battery switches changed nothing on the overhead"
echo "view session: presses, key events and pictures as expected"
