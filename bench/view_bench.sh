#!/usr/bin/env bash
# panelhost view's figures (not a test): frame times on a 3840x2160 window
# of an Xvfb screen that size, one core (taskset -c 0), SDL's software
# renderer, at 1:1 and fitted, for a flight (values moving at every frame)
# and for frames that draw every gauge; then click to present over 20
# xdotool presses on a battery switch.
#   bench/view_bench.sh BUILD
set -euo pipefail
build=$(realpath "${1:-build}")
src=$(cd "$(dirname "$0")/.." && pwd)
panelhost=$build/sim/panelhost
work=$build/bench-view
mkdir -p "$work"
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || {
  echo "view bench: needs xvfb-run and xdotool (tools/install-deps.sh)"; exit 0; }
# The flight: altitude, airspeed, heading, pitch, bank and the engines move
# at every frame.
{
  for i in $(seq 0 299); do
    echo "var indicated_altitude_ft = $((3000 + i * 7))"
    echo "var indicated_airspeed_kt = $((150 + i % 60))"
    echo "var heading_deg = $((i % 360))"
    echo "var pitch_deg = $((i % 20 - 10))"
    echo "var bank_deg = $((i % 40 - 20))"
    echo "var engine1_rpm_pct = $((80 + i % 20))"
    echo "var engine2_rpm_pct = $((80 + i % 20))"
    echo "var engine1_torque_raw = $((5000 + i * 10))"
    echo "frame"
  done
} >"$work/flight.scn"
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
run() {  # LABEL ARGS...
  local label=$1
  shift
  printf '%-34s ' "$label"
  xvfb-run -a -s "-screen 0 3840x2160x24" taskset -c 0 "$panelhost" view --no-side-panel \
    --size 3840x2160 --fps 240 --frames 240 --stats "$@" 2>/dev/null
}
run "flight, 1:1" --scenario "$work/flight.scn"
run "flight, fit" --scenario "$work/flight.scn" --fit
run "every gauge drawn, 1:1" --redraw-all
run "every gauge drawn, fit" --redraw-all --fit

# Click to present: 20 presses of the left battery switch, each from the
# press event to the present of the frame that shows it.
cat >"$work/clicks.sh" <<EOS
#!/usr/bin/env bash
"$panelhost" view --no-side-panel --fps 60 --stats >"$work/clicks.txt" 2>/dev/null &
view=\$!
wid=\$(xdotool search --sync --name "^Panel host" | head -1)
read -r x y < <("$panelhost" view --no-side-panel --locate OH:l_bat)
for i in \$(seq 20); do xdotool mousemove --window \$wid \$x \$y click 1; sleep 0.2; done
xdotool key --window \$wid q
wait \$view
EOS
chmod +x "$work/clicks.sh"
xvfb-run -a -s "-screen 0 1600x2000x24" taskset -c 0 "$work/clicks.sh"
printf '%-34s %s\n' "click to present (60 fps)" "$(cat "$work/clicks.txt")"
