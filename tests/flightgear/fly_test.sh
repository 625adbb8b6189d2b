#!/usr/bin/env bash
# panelhost fly without FlightGear: its refusals, the FlightGear command it
# builds (--dry-run, read back word by word), and its handling of the process
# against a stand-in for fgfs that records its arguments and either quits at
# once, ignores SIGTERM or behaves. The view runs on an Xvfb screen of its own.
#   fly_test.sh PANELHOST SCRATCH
set -uo pipefail
prog=$(realpath "$1") scratch=$(realpath -m "$2")
src=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
rm -rf "$scratch"; mkdir -p "$scratch"
cd "$scratch" || exit 2

# The stand-in: records its process id and words, then does what FAKE_FGFS says.
cat >fake-fgfs <<'EOF'
#!/usr/bin/env bash
echo $$ >"$FG_HOME/pid"
printf '%s\n' "$@" >"$FG_HOME/argv"
env >"$FG_HOME/env"
case ${FAKE_FGFS:-} in
  quit) echo "fake: no scenery here"; exit 3 ;;
  stubborn) trap '' TERM ;;
esac
while :; do sleep 0.1; done
EOF
chmod +x fake-fgfs
fake=$scratch/fake-fgfs

# A refusal: status 2, one line on standard error naming what was wrong.
refused() {
  local says=$1; shift
  local err status
  err=$("$prog" fly --fgfs "$fake" --fg-home "$scratch/home" "$@" 2>&1 >/dev/null); status=$?
  [ "$status" = 2 ] && [ "$(echo "$err" | wc -l)" = 1 ] && grep -qF -- "$says" <<<"$err" ||
    fail "fly $*: status $status, \"$err\" (wanted a refusal with \"$says\")"
}
refused '--port expects a number from 1024 to 65534' --port 80
refused '--port expects a whole number' --port 5700.5
refused '--aircraft expects kvtwin or c172p' --aircraft 737
refused '--airport expects an ICAO code' --airport 'PH TO'
refused '--in-air and --on-runway' --in-air --on-runway
refused '--altitude is for a start in the air' --on-runway --altitude 2000
refused '--altitude expects a number from -1000 to 60000' --altitude 99999
refused '--heading expects a number from 0 to 360' --heading -1
refused '--run takes no gauge names' --run a.scn PFD
refused '--fit is the window'"'"'s: not with --run' --run a.scn --fit
refused 'unknown option "--airprot"' --airprot PHTO
refused 'no such program' --fgfs "$scratch/nowhere"
# A port taken: the panel's or FlightGear's (the one after it). The port is
# one the system hands out, with the one before it free a moment ago, so that
# two runs at once (the native and the sanitized tree) take different ones.
python3 -c '
import socket, time
while True:
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0))
    p = s.getsockname()[1]
    try:
        t = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); t.bind(("127.0.0.1", p - 1)); t.close()
        break
    except OSError:
        s.close()
print(p, flush=True); time.sleep(120)' >"$scratch/taken" &
holder=$!
for _ in $(seq 100); do [ -s "$scratch/taken" ] && break; sleep 0.1; done
taken=$(cat "$scratch/taken")
refused "UDP port $taken is taken" --port "$((taken - 1))"
refused "UDP port $taken is taken" --port "$taken"
kill "$holder"; wait "$holder" 2>/dev/null
err=$(env -u DISPLAY "$prog" fly --fgfs "$fake" --fg-home "$scratch/home" 2>&1); status=$?
[ "$status" = 2 ] && grep -qF "DISPLAY is not set" <<<"$err" || fail "no display: status $status, \"$err\""
"$prog" fly --help | grep -q '^usage: panelhost fly' || fail "fly --help prints no usage"
"$prog" help fly | grep -q -- '--headless' || fail "help fly does not tell of --headless"

# --dry-run: the words, read back as a shell would read them (not run).
words() { python3 -c 'import shlex, sys; print("\n".join(shlex.split(sys.stdin.read())))'; }
dry() { "$prog" fly --fgfs "$fake" --fg-home "$scratch/home" --dry-run "$@" | words; }
fg=$src/share/flightgear
has_kvtwin=0; [ -f "$fg/Aircraft/kvtwin/kvtwin-set.xml" ] && has_kvtwin=1
# Each case: the fly words | the words that must be there, in this order | words that must not.
while IFS='|' read -r given wanted unwanted; do
  read -ra args <<<"$given"
  got=$(dry "${args[@]}") || { fail "fly --dry-run $given failed"; continue; }
  rest=$got
  for w in $wanted; do
    w=${w//@FG@/$fg}; w=${w//@FAKE@/$fake}; w=${w//@HOME@/$scratch/home}
    if grep -qxF -- "$w" <<<"$rest"; then
      rest=$(sed -n "/^$(printf '%s' "$w" | sed 's/[][\.*^$/]/\\&/g')\$/,\$p" <<<"$rest" | tail -n +2)
    else
      fail "fly --dry-run $given: no \"$w\" (in this order) in:"$'\n'"$got"
    fi
  done
  for w in $unwanted; do
    grep -q -- "^$w" <<<"$got" && fail "fly --dry-run $given: \"$w\" should not be there:"$'\n'"$got"
  done
done <<'CASES'
|FG_HOME=@HOME@ DBUS_FATAL_WARNINGS=0 @FAKE@ --data=@FG@ --airport=PHTO --timeofday=noon --disable-sound --disable-splash-screen --disable-ai-traffic --disable-real-weather-fetch --disable-terrasync --generic=socket,out,30,127.0.0.1,5700,udp,kalver-out --generic=socket,in,30,127.0.0.1,5701,udp,kalver-in|--in-air --altitude --vc --heading --config --geometry
--in-air --heading 45 --port 6100|--in-air --altitude=3000 --heading=45 --generic=socket,out,30,127.0.0.1,6100,udp,kalver-out --generic=socket,in,30,127.0.0.1,6101,udp,kalver-in|
--aircraft c172p --speed 90|--aircraft=c172p --in-air --altitude=3000 --vc=90|--fg-aircraft
--aircraft c172p --in-air|--aircraft=c172p --vc=100|
--altitude 1500.5 --airport phnl|--airport=PHNL --in-air --altitude=1500.5|
--headless|--config=@FG@/fgfs-headless.xml --texture-filtering=1 --geometry=320x240|
--headless -- --geometry=800x600 --prop:/sim/a=b|--geometry=320x240 --geometry=800x600 --prop:/sim/a=b|
CASES
if [ "$has_kvtwin" = 1 ]; then
  got=$(dry)
  grep -qxF -- "--fg-aircraft=$fg/Aircraft" <<<"$got" && grep -qxF -- "--aircraft=kvtwin" <<<"$got" ||
    fail "with share/flightgear/Aircraft/kvtwin the default is not our aircraft:"$'\n'"$got"
  grep -qxF -- "--vc=160" <<<"$(dry --in-air)" || fail "kvtwin in the air: not 160 kt"
fi
# Installed (PREFIX/lib/kalver/gauges/KALVER.gau): FlightGear's files from
# PREFIX/share/kalver/flightgear, here without our aircraft, so the c172p
# flies, and saying so.
prefix=$scratch/prefix
mkdir -p "$prefix/lib/kalver/gauges" "$prefix/share/kalver/flightgear/Protocol"
cp "$fg/Protocol/kalver-out.xml" "$fg/Protocol/kalver-in.xml" "$prefix/share/kalver/flightgear/Protocol/"
cp "$fg/fgfs-headless.xml" "$prefix/share/kalver/flightgear/"
touch "$prefix/lib/kalver/gauges/KALVER.gau"
installed=(--module "$prefix/lib/kalver/gauges/KALVER.gau" --fgfs "$fake" --fg-home "$scratch/home")
got=$("$prog" fly "${installed[@]}" --dry-run --headless 2>"$scratch/fallback.err" | words)
grep -qxF -- "--data=$prefix/share/kalver/flightgear" <<<"$got" &&
  grep -qxF -- "--config=$prefix/share/kalver/flightgear/fgfs-headless.xml" <<<"$got" &&
  grep -qxF -- "--aircraft=c172p" <<<"$got" && ! grep -q -- "--fg-aircraft" <<<"$got" ||
  fail "installed without kvtwin: not the prefix's files and the c172p:"$'\n'"$got"
grep -qF "no kvtwin aircraft in $prefix/share/kalver/flightgear/Aircraft: flying the c172p" "$scratch/fallback.err" ||
  fail "the fallback to the c172p was not told: $(cat "$scratch/fallback.err")"
err=$("$prog" fly "${installed[@]}" --dry-run --aircraft kvtwin 2>&1 >/dev/null); status=$?
[ "$status" = 2 ] && grep -qF "the kvtwin aircraft is not in $prefix/share/kalver/flightgear/Aircraft" <<<"$err" ||
  fail "--aircraft kvtwin without it installed: status $status, \"$err\""

# A word with a space or a quote comes back whole.
got=$(dry -- "--prop:/sim/description=it's a test")
grep -qxF -- "--prop:/sim/description=it's a test" <<<"$got" || fail "a word with a quote and spaces is not kept whole:"$'\n'"$got"

# The process, under the view (an Xvfb screen of its own, no sound). The
# stand-in gets exactly the words --dry-run printed.
# A port whose next is free too: one the system hands out, so that runs at
# once (the native and the sanitized tree, FlightGears of others) differ.
free_ports() {
  python3 -c '
import socket
while True:
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0))
    p = s.getsockname()[1]
    try:
        t = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); t.bind(("127.0.0.1", p + 1)); t.close()
        s.close(); print(p); break
    except OSError:
        s.close()'
}
# The X display xvfb-run picked and its authority file are written to
# SCRATCH/MODE.display.
view_fly() {
  FAKE_FGFS=$1 xvfb-run -a -s "-screen 0 1280x1024x24" \
    sh -c 'echo "$DISPLAY $XAUTHORITY" >"$1"; shift; SDL_AUDIODRIVER=dummy exec "$@"' sh "$scratch/$1.display" \
    "$prog" fly --fgfs "$fake" --fg-home "$scratch/$1" --port "$(free_ports)" --no-side-panel "${@:2}"
}
gone() { ! kill -0 "$1" 2>/dev/null; }

# Quits at once: the view goes on to its last frame, saying so with what it said.
out=$(view_fly quit --frames 45 2>&1); status=$?
[ "$status" = 0 ] || fail "fgfs quitting early ended the view: status $status: $out"
grep -q "quit with status 3; the panel goes on with its last values and no data" <<<"$out" ||
  fail "fgfs quitting early was not told: $out"
grep -q "fake: no scenery here" <<<"$out" || fail "fgfs's last words were not shown: $out"
grep -q "FG_HOME=$scratch/quit" "$scratch/quit/env" && grep -q "DBUS_FATAL_WARNINGS=0" "$scratch/quit/env" ||
  fail "the stand-in's environment lacks FG_HOME or DBUS_FATAL_WARNINGS"
port=$(sed -n 's/^--generic=socket,out,30,127.0.0.1,\([0-9]*\),udp,kalver-out$/\1/p' "$scratch/quit/argv")
printed=$("$prog" fly --fgfs "$fake" --fg-home "$scratch/quit" --port "$port" --no-side-panel --frames 45 --dry-run |
          words | tail -n +4)
[ -n "$port" ] && [ "$printed" = "$(cat "$scratch/quit/argv")" ] ||
  fail "the stand-in's words are not those --dry-run prints: $(tr '\n' ' ' <"$scratch/quit/argv")"

# Ignores SIGTERM: killed after the bound when the window closes, and reaped.
out=$(view_fly stubborn --frames 15 2>&1); status=$?
pid=$(cat "$scratch/stubborn/pid" 2>/dev/null)
[ "$status" = 0 ] || fail "the view with a stubborn fgfs: status $status: $out"
[ -n "$pid" ] && gone "$pid" || fail "a stand-in ignoring SIGTERM outlived panelhost fly (pid $pid)"
grep -q "did not quit within 10 s of SIGTERM: killed" <<<"$out" || fail "the kill was not told: $out"

# SIGTERM to panelhost fly closes the window and stops fgfs by its id.
# In a process group of its own (job control on for the start), so that a
# failure below can stop the whole of it: xvfb-run, Xvfb and panelhost.
set -m
view_fly behaves --frames 100000 >"$scratch/behaves.out" 2>&1 &
runner=$!
set +m
# Until the window is open: SDL's signal handling is in place before it.
# Generous: under a full parallel ctest on few cores the window can take long.
opened=0
for _ in $(seq 600); do
  if [ -s "$scratch/behaves.display" ] && [ -s "$scratch/behaves/pid" ]; then
    read -r display xauthority <"$scratch/behaves.display"
    DISPLAY=$display XAUTHORITY=$xauthority xdotool search --name "^Panel host" >/dev/null 2>&1 &&
      { opened=1; break; }
  fi
  sleep 0.1
done
if [ "$opened" = 0 ]; then
  windows=$( [ -n "${display:-}" ] &&
    DISPLAY=$display XAUTHORITY=$xauthority xdotool search --name . getwindowname %@ 2>&1 | head -5)
  fail "the view's window did not open within 60 s (windows there: ${windows:-none}): $(cat "$scratch/behaves.out")"
fi
pid=$(cat "$scratch/behaves/pid" 2>/dev/null)
host=$( [ -n "$pid" ] && ps -o ppid= -p "$pid" | tr -d ' ')
if [ -n "$host" ] && [ -n "$pid" ]; then
  kill -TERM "$host"
  wait "$runner"; status=$?
  [ "$status" = 0 ] || fail "panelhost fly after SIGTERM: status $status: $(cat "$scratch/behaves.out")"
  gone "$pid" || { fail "fgfs (pid $pid) outlived panelhost fly's SIGTERM"; kill -KILL "$pid"; }
  grep -q "did not quit" "$scratch/behaves.out" && fail "a well-behaved fgfs was killed"
else
  fail "panelhost fly or its stand-in did not start: $(cat "$scratch/behaves.out")"
  kill -TERM -- "-$runner" 2>/dev/null; wait "$runner" 2>/dev/null
fi

# With --run there is no window: a thread of fly's own takes SIGTERM, stops
# the stand-in and ends the run with 128 + 15. (The stand-in needs no X
# server; fly only asks that DISPLAY names one.)
echo 'flightgear wait 60000 commands' >waits.scn
DISPLAY=${DISPLAY:-:0} FAKE_FGFS=behaves "$prog" fly --fgfs "$fake" --fg-home "$scratch/run" \
  --port "$(free_ports)" --run waits.scn >"$scratch/run.out" 2>&1 &
runner=$!
for _ in $(seq 300); do [ -s "$scratch/run/pid" ] && break; sleep 0.1; done
pid=$(cat "$scratch/run/pid" 2>/dev/null)
kill -TERM "$runner"
wait "$runner"; status=$?
[ "$status" = 143 ] || fail "panelhost fly --run after SIGTERM: status $status: $(cat "$scratch/run.out")"
[ -n "$pid" ] && gone "$pid" || { fail "fgfs (pid $pid) outlived panelhost fly --run's SIGTERM"; kill -KILL "$pid"; }
grep -q "Terminated: stopping FlightGear" "$scratch/run.out" || fail "the stop was not told: $(cat "$scratch/run.out")"

# FlightGear's home: a log name planted there as a link truncates nothing,
# and a folder of another user's is refused (as root only can one be made).
mkdir -p "$scratch/planted"
echo "keep me" >"$scratch/victim"
ln -s "$scratch/victim" "$scratch/planted/fgfs-output.log"
echo 'flightgear wait 1000' >short.scn
for home in planted others; do
  if [ "$home" = others ]; then
    [ "$(id -u)" = 0 ] || continue
    mkdir -p "$scratch/others"; chown 65534 "$scratch/others"
  fi
  err=$(DISPLAY=${DISPLAY:-:0} FAKE_FGFS=behaves "$prog" fly --fgfs "$fake" --fg-home "$scratch/$home" \
          --port "$(free_ports)" --run short.scn 2>&1 >/dev/null); status=$?
  [ "$status" = 2 ] && [ "$(echo "$err" | wc -l)" = 1 ] && [ ! -e "$scratch/$home/pid" ] ||
    fail "FlightGear's home $home: status $status, \"$err\" (wanted a refusal before the start)"
done
[ "$(cat "$scratch/victim")" = "keep me" ] || fail "the log followed a link planted in FlightGear's home"

[ "$failures" = 0 ] && echo "fly: all passed"
exit $((failures > 0))
