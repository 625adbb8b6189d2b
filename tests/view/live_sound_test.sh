#!/usr/bin/env bash
# The view's live sound, heard through a PulseAudio null sink (run by
# xvfb-run): a viewed session that switches the avionics on twice is
# recorded from the sink's monitor; the avionics tone (1000 Hz) must sound
# both times, the second within 50 ms of where the frame that started it
# lies on the recording's time line, which the first ties to the host clock.
#   live_sound_test.sh PANELHOST WINE_CHECK SOURCE_DIR OUT_DIR
set -euo pipefail
panelhost=$1 check=$2 src=$3 out=$4
rm -rf "$out" && mkdir -p "$out/home" "$out/run"
fail() { echo "FAIL: $*" >&2; exit 1; }
export HOME=$out/home XDG_RUNTIME_DIR=$out/run PULSE_SERVER=unix:$out/native SDL_AUDIODRIVER=pulseaudio
pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$out/pulse.log" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$out/native" \
  -L "module-null-sink sink_name=cap rate=44100" >/dev/null 2>&1 &
pa=$!
pids=($pa)
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
for i in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || fail "pulseaudio did not start"
pactl set-default-sink cap
pactl suspend-sink cap 1; pactl suspend-sink cap 0
# A stream of silence keeps the sink running, so the recording goes on
# between sounds.
pacat --playback -d cap --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 \
  </dev/zero &
pids+=($!)
sleep 0.5
parec -d cap.monitor --latency-msec=20 --file-format=wav --format=s16le --rate=44100 \
  --channels=2 "$out/capture.wav" &
rec=$!
pids+=($rec)
# parec takes a while to begin recording, longer on a loaded machine: wait
# until it has written a tenth of a second of the silence (the header is 44
# bytes, a second 176400), at most 20 s.
for i in $(seq 200); do
  [ "$(stat -c %s "$out/capture.wav" 2>/dev/null || echo 0)" -gt 17684 ] && break
  sleep 0.1
done
[ "$(stat -c %s "$out/capture.wav" 2>/dev/null || echo 0)" -gt 17684 ] ||
  fail "parec did not begin recording within 20 s"
cd "$out"
"$panelhost" view --no-side-panel --frames 150 --trace trace.jsonl \
  --scenario "$src/tests/view/avionics_tone.scn" 2>view.err || { cat view.err >&2; fail "the view failed"; }
grep -q "panel is silent" view.err && fail "the view found no audio device: $(cat view.err)"
sleep 0.5
kill -INT $rec; wait $rec || true
"$check" tone capture.wav 1000 >tone.txt
plays=$(grep '"voice":"ap_warn","event":"play"' trace.jsonl | sed 's/.*"clock_ms":\([0-9]*\).*/\1/' | tail -2)
[ "$(echo "$plays" | wc -l)" = 2 ] || fail "the trace has not the two tones the scenario starts: $plays"
# The tone is three beeps, each a stretch of its own: the last two tones
# begin at the sixth and the third stretch from the end.
heard=$(awk '/^on/ { on[n++] = $2 } END { if (n >= 6) print on[n - 6] "\n" on[n - 3] }' tone.txt)
echo "tones played at clock: $(echo $plays); heard at (s): $(echo $heard)"
cat tone.txt
[ "$(echo "$heard" | wc -l)" = 2 ] || fail "the avionics tone was not heard twice"
read -r t1 t2 <<<"$(echo $plays)"
read -r h1 h2 <<<"$(echo $heard)"
awk -v t1="$t1" -v t2="$t2" -v h1="$h1" -v h2="$h2" \
  'BEGIN { d = (h2 - h1) - (t2 - t1) / 1000; printf "the second tone is %.1f ms from its frame\n", d * 1000; exit !(d < 0.05 && d > -0.05) }' ||
  fail "the second tone is not within 50 ms of the frame that started it"
echo "live sound: the avionics tone heard when its frames started it"
