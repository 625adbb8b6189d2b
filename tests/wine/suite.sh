#!/usr/bin/env bash
# The Wine suite: the Windows module and host (build-win32) run under Debian's
# Wine on an Xvfb display, checked against the native build.
#
#   suite.sh setup | CHECK | cleanup
#
# CHECK is one of: module version abi catalogue bitmaps voices broken_waves
# convert scenarios realtime dist.
# CTest runs them (tests/wine/wine.cmake) with setup first and cleanup last;
# every CHECK runs in its own Xvfb display and ends its wineserver.
#
# Environment (set by wine.cmake):
#   KV_WIN32_SIM   the Windows build's simulator folder (panelhost.exe, kvwine.exe, gauges/)
#   KV_NATIVE_SIM  the native build's simulator folder (panelhost, gauges/KALVER.pack)
#   KV_WINE_CHECK  the native wine_check tool
#   KV_WINE_WORK   a scratch folder of the native build; the prefix is KV_WINE_WORK/prefix
#   KV_SOURCE_DIR  the source tree (tests/wine/*.scn)
#   KV_VERSION     the project's version (the top CMakeLists.txt's project())
set -uo pipefail

check=${1:-}
if [ -z "$check" ] || [ "$check" = --help ] || [ "$check" = -h ]; then
  awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
  [ -z "$check" ] && exit 2 || exit 0
fi
case $check in
  setup|cleanup|module|version|abi|catalogue|bitmaps|voices|broken_waves|convert|scenarios|realtime|dist) ;;
  *) echo "suite.sh: unknown check \"$check\" (try --help)" >&2; exit 2 ;;
esac
for v in KV_WIN32_SIM KV_NATIVE_SIM KV_WINE_CHECK KV_WINE_WORK KV_SOURCE_DIR KV_VERSION; do
  if [ -z "${!v:-}" ]; then echo "suite.sh: $v is not set" >&2; exit 2; fi
done

export WINEPREFIX=$KV_WINE_WORK/prefix
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG=-all
export WINEARCH=win32
# No PulseAudio unless a check starts its own: Wine then plays through ALSA.
export PULSE_SERVER=unix:$KV_WINE_WORK/no-pulse
tmp=$KV_WINE_WORK/$check
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

# A Windows program; its text output with Windows line ends made Unix.
win() { wine "$@" 2> >(grep -v '^ALSA lib' >&2) | tr -d '\r'; }

# The ALSA file device: DirectSound gets a playback device whose samples land
# in a file (not paced in real time; enough to know a buffer was played).
use_alsa_file() {
  cat >"$tmp/alsa.conf" <<EOF
pcm.!default { type plug slave { pcm "cap" format S16_LE rate 48000 channels 2 } }
pcm.cap { type file slave.pcm { type null } file "$tmp/alsa-out.wav" format "wav" }
EOF
  export ALSA_CONFIG_PATH=$tmp/alsa.conf
}

# A simulator folder for the Windows module: KALVER.gau and its voices.
make_sim() {
  local sim=$1
  mkdir -p "$sim/gauges/KALVER"
  cp "$KV_WIN32_SIM"/*.exe "$sim/"
  cp "$KV_WIN32_SIM/gauges/KALVER.gau" "$sim/gauges/"
  cp "$KV_WIN32_SIM"/gauges/KALVER/*.wav "$sim/gauges/KALVER/"
}

voices=(FAN DC_GEN ap_warn CS pullup terrain too_low_terrain too_low_gear too_low_flap sink_rate
        glide_slope tcas alt)

# The file itself (the build's, or GAU): a 32-bit DLL exporting exactly the
# two records, needing only the system's own DLLs, every callback __stdcall.
check_module() {
  local gau=${1:-$KV_WIN32_SIM/gauges/KALVER.gau} objdump=i686-w64-mingw32-objdump
  local what
  what=$(file -b "$gau")
  case $what in
    *"PE32 executable (DLL)"*"Intel 80386"*) pass "file: $what" ;;
    *) fail "file says: $what" ;;
  esac
  local exports
  exports=$($objdump -p "$gau" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
            awk '/\[/ && !/Ordinal/ { print $NF }' | sort | tr '\n' ' ')
  [ "$exports" = "ImportTable Linkage " ] && pass "exports: $exports" ||
    fail "the export table holds: $exports"
  local dll bad=0
  for dll in $($objdump -p "$gau" | awk '/DLL Name:/ { print toupper($3) }'); do
    case $dll in
      KERNEL32.DLL|USER32.DLL|GDI32.DLL|ADVAPI32.DLL|MSVCRT.DLL|DSOUND.DLL|WINMM.DLL|MSACM32.DLL) ;;
      *) fail "KALVER.gau needs $dll, which a simulator's machine may lack"; bad=1 ;;
    esac
  done
  [ "$bad" = 0 ] && pass "imports only system DLLs"
  # The module's own functions, by their C++ names (__Z<length><name>...);
  # __stdcall ones carry their argument bytes: name@N.
  local all
  all=$(i686-w64-mingw32-nm "$gau" | awk '$2 ~ /^[tT]$/ { print $3 }' |
        grep -cE '^__Z[0-9]+[a-z0-9_]+(_cb|_click|_callback)[^a-z0-9_]')
  [ "$all" -gt 0 ] || fail "no callbacks found in the symbol table"
  local plain
  plain=$(i686-w64-mingw32-nm "$gau" | awk '$2 ~ /^[tT]$/ { print $3 }' |
          grep -E '^__Z[0-9]+([a-z0-9_]+(_cb|_click|_callback)|gauge_(query|install|initialize|update|generate|draw|kill)|module_(init|deinit))[^a-z0-9_]' |
          grep -v '@[0-9]*$' || true)
  [ -z "$plain" ] && pass "every callback ($all), generic routine and module routine is __stdcall" ||
    fail "not __stdcall: $(echo $plain | head -c 300)"
}

# A file's version resource as Windows reads it: file and product version the
# project's, the file type (dll or app), the product name, the file's names
# and a description beginning DESCRIBED.
version_of() {
  local file=$1 type=$2 name=$3 described=$4 out w bad=0
  out=$(win "$KV_WIN32_SIM/kvwine.exe" version "$file")
  echo "$out" >"$tmp/version-$(basename "$file").txt"
  local want=("file_version $KV_VERSION.0" "product_version $KV_VERSION.0" "file_type $type"
              "translation 0409 1200" "FileVersion $KV_VERSION" "ProductVersion $KV_VERSION"
              "ProductName KALVER panel" "InternalName $name"
              "OriginalFilename $(basename "$file")")
  for w in "${want[@]}"; do
    grep -qxF "$w" <<<"$out" || { fail "$(basename "$file")'s version resource lacks \"$w\""; bad=1; }
  done
  grep -qF "FileDescription $described" <<<"$out" ||
    { fail "$(basename "$file")'s version resource has no description"; bad=1; }
  [ "$bad" = 0 ] && pass "$(basename "$file") is version $KV_VERSION: $(grep '^FileDescription' <<<"$out")" ||
    sed 's/^/  /' <<<"$out"
}

# The version resources of the module and of panelhost.exe; both hosts'
# --version says the same version.
check_version() {
  version_of "$KV_WIN32_SIM/gauges/KALVER.gau" dll KALVER "KALVER panel gauges: "
  version_of "$KV_WIN32_SIM/panelhost.exe" app panelhost "panelhost: "
  local native windows
  native=$("$KV_NATIVE_SIM/panelhost" --version)
  windows=$(win "$KV_WIN32_SIM/panelhost.exe" --version)
  [ "$native" = "panelhost (KALVER panel) $KV_VERSION" ] && [ "$windows" = "$native" ] &&
    pass "the native and the Windows host say: $native" ||
    fail "--version says \"$native\" natively, \"$windows\" on Windows"
}

# The 32-bit column of docs/abi.md is what the Windows build lays out.
check_abi() {
  win "$KV_WIN32_SIM/abi_layout.exe" >"$tmp/win32-layout.txt"
  grep '^| [A-Za-z]' "$KV_SOURCE_DIR/docs/abi.md" | grep -v '^| Record ' |
    awk -F'|' 'NF == 8 { for (i = 2; i <= 5; ++i) gsub(/^ +| +$/, "", $i)
                 if ($3 == "(whole record)") print $2 " - - " $5; else print $2, $3, $4, $5 }' \
    >"$tmp/doc-layout.txt"
  if [ -s "$tmp/win32-layout.txt" ] && diff -u "$tmp/doc-layout.txt" "$tmp/win32-layout.txt" >"$tmp/abi.diff"; then
    pass "docs/abi.md's 32-bit column: $(wc -l <"$tmp/win32-layout.txt") offsets and sizes as built"
  else
    fail "docs/abi.md's 32-bit column differs from the Windows build (doc vs build):"
    head -20 "$tmp/abi.diff"
  fi
}

check_catalogue() {
  win "$KV_WIN32_SIM/panelhost.exe" list >"$tmp/win-list.txt"
  "$KV_NATIVE_SIM/panelhost" list >"$tmp/native-list.txt"
  if diff -u "$tmp/native-list.txt" "$tmp/win-list.txt" >"$tmp/list.diff"; then
    pass "the catalogue lists the same 49 gauges"
  else
    fail "panelhost list differs (native vs Windows):"; head -20 "$tmp/list.diff"
  fi
  local names same=0
  names=$(awk 'NR > 1 { print $2 }' "$tmp/native-list.txt")
  [ "$(echo "$names" | wc -l)" = 49 ] || fail "the native catalogue does not list 49 gauges"
  for g in $names; do
    win "$KV_WIN32_SIM/panelhost.exe" tree "$g" >"$tmp/win-$g.txt"
    "$KV_NATIVE_SIM/panelhost" tree "$g" >"$tmp/native-$g.txt"
    if diff -u "$tmp/native-$g.txt" "$tmp/win-$g.txt" >"$tmp/$g.diff"; then
      same=$((same + 1))
    else
      fail "panelhost tree $g differs (native vs Windows):"; head -20 "$tmp/$g.diff"
    fi
  done
  pass "$same gauges have the same elements, kinds, bitmaps, positions and rectangles"
}

# Every bitmap an element addresses loads from the module's resources (the
# build's, or GAU's) with the native pack's size.
check_bitmaps() {
  win "$KV_WIN32_SIM/kvwine.exe" bitmaps "${1:-$KV_WIN32_SIM/gauges/KALVER.gau}" >"$tmp/win-bitmaps.txt"
  "$KV_WINE_CHECK" pack "$KV_NATIVE_SIM/gauges/KALVER.pack" >"$tmp/native-pack.txt"
  [ -s "$tmp/win-bitmaps.txt" ] || { fail "kvwine bitmaps listed nothing"; return; }
  local id rest native loaded=0 undrawn=0
  while read -r id rest; do
    native=$(awk -v id="$id" '$1 == id { print $2 " " $3 }' "$tmp/native-pack.txt")
    if [ "$rest" = missing ] && [ -z "$native" ]; then
      undrawn=$((undrawn + 1))  # the artwork has no picture for it on either side
    elif [ "$rest" = missing ]; then
      fail "bitmap $id ($native in the native pack) is not a resource of KALVER.gau"
    elif [ "$rest" != "$native" ]; then
      fail "bitmap $id is $rest as a resource but ${native:-absent} in the native pack"
    else
      loaded=$((loaded + 1))
    fi
  done <"$tmp/win-bitmaps.txt"
  pass "$loaded bitmap ids load from the resources with the native pack's sizes"
  [ "$undrawn" = 0 ] || echo "note: $undrawn addressed ids are in neither the resources nor the native pack"
}

# module_init on the real platform: each window the device may open on, the
# thirteen voices through mmio and the ACM, one play through DirectSound.
check_voices() {
  use_alsa_file
  make_sim "$tmp/sim"
  cd "$tmp/sim" || return
  local out
  for window in title fs98 mscfs; do
    out=$(win kvwine.exe voices --window "$window")
    echo "$out" >"$tmp/voices-$window.txt"
    grep -qx "device open" <<<"$out" || fail "no sound device on the $window window"
  done
  out=$(cat "$tmp/voices-fs98.txt")
  for v in "${voices[@]}"; do
    grep -q "^voice $v ready .* buffer filled$" <<<"$out" ||
      fail "voice $v: $(grep "^voice $v " <<<"$out")"
  done
  grep -qx "ap_warn plays yes" <<<"$out" || fail "the ap_warn buffer does not play"
  grep -qx "DC_GEN replayed goes on yes" <<<"$out" || fail "playing a looping voice again restarts it"
  grep -qx "DC_GEN stopped rewinds yes" <<<"$out" || fail "a stopped voice is not back at its start"
  grep -qx "after deinit device none" <<<"$out" || fail "module_deinit leaves the device open"
  pass "with the FS98MAIN window the thirteen voices are ready in filled buffers"
  out=$(win kvwine.exe voices --window none)
  if grep -qx "device none" <<<"$out" && [ "$(grep -c '^voice .* none$' <<<"$out")" = 13 ]; then
    pass "with no window: no device and thirteen empty handles"
  else
    fail "with no window: $out"
  fi
  win kvwine.exe init gauges/KALVER.gau >"$tmp/init.txt"
  sed 's/^/  KALVER.gau on the ALSA file device: /' "$tmp/init.txt"
  grep -q "^module_init_ms " "$tmp/init.txt" || fail "KALVER.gau's module_init did not run"
}

# Wave files missing or corrupt: those voices stay silent (or none) and the
# rest load; nothing fails.
check_broken_waves() {
  use_alsa_file
  make_sim "$tmp/sim"
  local k=$tmp/sim/gauges/KALVER
  rm "$k/FAN.wav" "$k/tcas.wav"
  # Truncated: the data chunk claims more than the file holds.
  head -c 3000 "$KV_WIN32_SIM/gauges/KALVER/CS.wav" >"$k/CS.wav"
  # Not RIFF.
  printf 'RIFX%s' "$(head -c 400 /dev/zero | tr '\0' 'x')" >"$k/pullup.wav"
  # A bad "fmt ": 8 bytes, shorter than a wave format.
  printf 'RIFF\x24\x00\x00\x00WAVEfmt \x08\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00data\x04\x00\x00\x00\x00\x00\x00\x00' >"$k/alt.wav"
  # A bad "fmt ": block alignment 0.
  printf 'RIFF\x2c\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00\x00\x00\x10\x00data\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$k/glide_slope.wav"
  cd "$tmp/sim" || return
  local out status
  out=$(win kvwine.exe voices)
  status=$?
  echo "$out" >"$tmp/voices.txt"
  [ "$status" = 0 ] || fail "kvwine voices failed ($status)"
  local expect=(FAN:none tcas:none CS:silent pullup:silent alt:silent glide_slope:silent
                DC_GEN:ready ap_warn:ready terrain:ready too_low_terrain:ready
                too_low_gear:ready too_low_flap:ready sink_rate:ready)
  for e in "${expect[@]}"; do
    grep -q "^voice ${e%%:*} ${e##*:}" <<<"$out" ||
      fail "voice ${e%%:*} should be ${e##*:}: $(grep "^voice ${e%%:*} " <<<"$out")"
  done
  grep -qx "device open" <<<"$out" || fail "no device"
  pass "missing and corrupt wave files leave their voices none or silent, the others ready"
}

# The same wave files through Wine's ACM and through our native converter.
check_convert() {
  local f=$tmp/fixtures
  mkdir -p "$f"
  cp "$KV_WIN32_SIM"/gauges/KALVER/*.wav "$f/"
  # A sweep in each further format: FILE, then sox's output options.
  sweep() { local out=$1; shift; sox -D -n "$@" "$f/$out" synth 0.4 sine 300:3000 gain -3; }
  sweep pcm8_stereo.wav -r 22050 -c 2 -b 8
  sweep pcm24.wav -r 44100 -c 1 -b 24 -t wavpcm
  sweep pcm24_extensible.wav -r 44100 -c 1 -b 24
  sweep float32.wav -r 22050 -c 1 -e floating-point -b 32
  sweep ms_adpcm_stereo.wav -r 22050 -c 2 -e ms-adpcm
  sweep gsm_8000.wav -r 8000 -c 1 -e gsm-full-rate
  sweep alaw_stereo.wav -r 11025 -c 2 -e a-law
  cd "$f" || return
  local both=0 name w n channels
  for wav in *.wav; do
    name=${wav%.wav}
    w=$(win "$KV_WIN32_SIM/kvwine.exe" wave "$wav" "$name.win.raw")
    n=$("$KV_WINE_CHECK" wave "$wav" "$name.native.raw")
    if [ "$w" = refused ] || [ "$n" = refused ]; then
      echo "note: $wav: Windows ${w%% *}, native ${n%% *}"
      case $name in
        pcm24*|float32) ;;  # formats the system converter need not take
        *) fail "$wav must load on both sides (Windows: $w, native: $n)" ;;
      esac
      continue
    fi
    if [ "$w" != "$n" ]; then
      fail "$wav: Windows \"$w\", native \"$n\""
      continue
    fi
    channels=$(cut -d' ' -f2 <<<"$n")
    local how=() tag
    tag=$(od -An -tu2 -j20 -N2 "$wav" | tr -d ' ')
    case $tag in
      2)
        # MS ADPCM: Wine's decoder divides the predictor by 256, truncating
        # toward zero, where ours and sox shift it (rounding down); the
        # difference builds up within each block. It must still be the same
        # sound, and ours must equal sox's decoding exactly.
        how=(--snr 35)
        sox -D "$wav" -b 16 -e signed-integer -t raw "$name.sox.raw" 2>/dev/null
        r=$("$KV_WINE_CHECK" compare "$name.native.raw" "$name.sox.raw" "$channels" --tolerance 0) ||
          fail "$wav: our converter differs from sox: $r" ;;
      85)
        # MPEG layer 3: both decoders synthesise in floating point and round to
        # 16 bits each their own way; they may also start at another point of
        # the codec delay.
        how=(--align 4000 --tolerance 2) ;;
    esac
    if r=$("$KV_WINE_CHECK" compare "$name.win.raw" "$name.native.raw" "$channels" "${how[@]}"); then
      both=$((both + 1))
      echo "  $wav: $w; $r"
    else
      fail "$wav: the converters differ: Windows \"$w\", native \"$n\"; $r"
    fi
  done
  pass "$both fixtures convert to the same samples (within one step but where noted)"
}

# Every native scenario script under the Windows host on its simulated clock
# (the module's timeGetTime import pointed at the host's clock), all in one
# process as natively: the output is the native host's line for line, but for
# the lines the Windows host passes over and counts (voice expectations: it
# keeps no sound log; render: it draws nothing), and the trace is the native
# one without its voice lines. Then the timed scripts written for the real
# clock (tests/wine/timed/, with tolerances) on the real clock, and the real
# clock's steps: a wait of 1 ms after every frame never reads the same
# millisecond twice.
check_scenarios() {
  local files=("$KV_SOURCE_DIR"/tests/scenarios/*.scn)
  make_sim "$tmp/sim"
  # The flight files the replay scripts read from the simulator's folder.
  [ -d "$KV_NATIVE_SIM/flights" ] && cp -r "$KV_NATIVE_SIM/flights" "$tmp/sim/"
  (cd "$KV_NATIVE_SIM" && ./panelhost run -v --trace "$tmp/native.jsonl" "${files[@]}") \
    >"$tmp/native.txt" 2>"$tmp/native.err"
  cd "$tmp/sim" || return
  win panelhost.exe run -v --trace "$tmp/win-crlf.jsonl" "${files[@]}" >"$tmp/win.txt"
  tr -d '\r' <"$tmp/win-crlf.jsonl" >"$tmp/win.jsonl"
  grep -qE '^[0-9]+ passed, 0 failed$' "$tmp/native.txt" ||
    { fail "the native host fails its own scenarios: $(tail -1 "$tmp/native.txt")"; return; }
  # The Windows lines with what was passed over counted back in.
  perl -ne '
    if (/^(\d+) voice expectations? (?:and (\d+) renders? )?skipped \(/) { $v = $1; next }
    if (/^(\d+) renders? skipped \(/) { $v = 0; next }
    if (/^(\d+) passed, (\d+) failed$/) { print $1 + $v, " passed, $2 failed\n"; next }
    if (/^(.*): (\d+) passed, (\d+) failed(.*?)(?:, (?:(\d+) voice expectations?)?(?: and )?(?:(\d+) renders?)? skipped)?$/) {
      print "$1: ", $2 + ($5 // 0), " passed, $3 failed$4\n"; next }
    print' "$tmp/win.txt" >"$tmp/win-counted.txt"
  local skipped
  skipped=$(grep -E '^[0-9]+ (voice expectation|render)' "$tmp/win.txt" | sed 's/ (.*//')
  if diff -u "$tmp/native.txt" "$tmp/win-counted.txt" >"$tmp/output.diff"; then
    pass "${#files[@]} scenario files under the Windows host's clock: the native output line for line ($(tail -1 "$tmp/win.txt"); ${skipped:-nothing skipped})"
  else
    fail "the Windows host's output differs from the native (voice expectations counted back in):"
    head -20 "$tmp/output.diff"
  fi
  grep -v '"type":"voice"' "$tmp/native.jsonl" >"$tmp/native-novoice.jsonl"
  local frames
  frames=$(grep -c '"type":"frame"' "$tmp/win.jsonl")
  if cmp -s "$tmp/native-novoice.jsonl" "$tmp/win.jsonl"; then
    pass "the trace is the native one but for its voice lines: $(wc -l <"$tmp/win.jsonl") lines, $frames frames, every element value, text, key event and clock reading"
  else
    fail "the traces differ (native without voice lines, then Windows):"
    diff "$tmp/native-novoice.jsonl" "$tmp/win.jsonl" | head -4 | cut -c1-300
  fi

  local out
  out=$(win panelhost.exe run --real-clock "$KV_SOURCE_DIR"/tests/wine/timed/*.scn)
  echo "$out" | tail -20 >"$tmp/timed.txt"
  grep -qE '^[0-9]+ passed, 0 failed$' <<<"$out" &&
    pass "the timed scripts pass on the real clock: $(tail -1 <<<"$out")" ||
    { fail "timed scripts on the real clock:"; tail -20 <<<"$out"; }

  win panelhost.exe run --real-clock --trace "$tmp/steps-crlf.jsonl" \
    "$KV_SOURCE_DIR/tests/wine/real_clock_steps.scn" >"$tmp/steps.txt"
  tr -d '\r' <"$tmp/steps-crlf.jsonl" >"$tmp/steps.jsonl"
  local verdict
  verdict=$(awk '/"type":"frame"/ {
      match($0, /"clock_ms":[0-9]+/); c = substr($0, RSTART + 11, RLENGTH - 11) + 0
      if (n++ && c - last < 1) bad++
      if (n > 1 && c - last > 1) late++
      last = c }
    END { printf "%d %d %d", n, bad, late }' "$tmp/steps.jsonl")
  read -r n bad late <<<"$verdict"
  if grep -qE '^[0-9]+ passed, 0 failed$' "$tmp/steps.txt" && [ "$n" -gt 100 ] && [ "$bad" = 0 ]; then
    pass "on the real clock $n frames a 1 ms wait apart read $n different milliseconds ($late came more than 1 ms after the one before)"
  else
    fail "real clock steps: $n frames, $bad read the millisecond of the one before: $(tail -1 "$tmp/steps.txt")"
  fi
}

# OH in real time, heard through a PulseAudio null sink.
check_realtime() {
  make_sim "$tmp/sim"
  local pulse=$tmp/pulse
  mkdir -p "$pulse/home" "$pulse/run"
  export HOME=$pulse/home XDG_RUNTIME_DIR=$pulse/run PULSE_SERVER=unix:$pulse/native
  unset ALSA_CONFIG_PATH
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=file:"$pulse/log" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse/native" \
    -L "module-null-sink sink_name=cap rate=44100" >/dev/null 2>&1 &
  local pa=$!
  local i
  for i in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || { fail "pulseaudio did not start"; kill "$pa"; return; }
  pactl set-default-sink cap
  pactl suspend-sink cap 1; pactl suspend-sink cap 0
  # A stream of silence keeps the sink running, so the recording goes on
  # between sounds.
  pacat --playback -d cap --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 \
    </dev/zero &
  local silence=$!
  parec -d cap.monitor --latency-msec=20 --file-format=wav --format=s16le --rate=44100 \
    --channels=2 "$tmp/capture.wav" &
  local rec=$!
  sleep 0.5
  cd "$tmp/sim" || return
  # The marker ties the recording's time to the clock the module reads; a
  # second one after the run shows the recording kept time throughout. The
  # first sound of a fresh prefix reaches the sink late, so a warm-up marker
  # (at 2500 Hz, not looked for) goes first.
  win kvwine.exe marker 2500 >/dev/null
  win kvwine.exe init gauges/KALVER.gau | sed 's/^/  on PulseAudio: /'
  win kvwine.exe marker >"$tmp/marker.txt"
  win panelhost.exe run --real-clock --trace "$tmp/trace.jsonl" \
    "$KV_SOURCE_DIR/tests/wine/oh_realtime.scn" |
    tee "$tmp/run.txt"
  win kvwine.exe marker >>"$tmp/marker.txt"
  sleep 0.5
  kill -INT "$rec"; wait "$rec"
  kill "$silence"; wait "$silence" 2>/dev/null
  kill "$pa"; wait "$pa" 2>/dev/null
  grep -q " 0 failed" "$tmp/run.txt" || fail "the scenario's expectations failed"
  "$KV_WINE_CHECK" tone "$tmp/capture.wav" 3000 >"$tmp/marker-tone.txt"
  "$KV_WINE_CHECK" tone "$tmp/capture.wav" 1000 >"$tmp/ap_warn.txt"
  "$KV_WINE_CHECK" tone "$tmp/capture.wav" 400 >"$tmp/hum.txt"
  local marker_clock marker_heard marker2_clock marker2_heard
  marker_clock=$(awk '/^marker_clock_ms/ { print $2; exit }' "$tmp/marker.txt")
  marker_heard=$(awk '/^on/ { print $2; exit }' "$tmp/marker-tone.txt")
  marker2_clock=$(awk '/^marker_clock_ms/ { c = $2 } END { print c }' "$tmp/marker.txt")
  marker2_heard=$(awk '/^on/ { h = $2 } END { print h }' "$tmp/marker-tone.txt")
  [ -n "$marker_clock" ] && [ -n "$marker_heard" ] && [ "$marker_heard" != "$marker2_heard" ] ||
    { fail "the two markers were not heard: $(tr '\n' ' ' <"$tmp/marker-tone.txt")"; return; }
  within() { awk -v a="$1" -v b="$2" 'BEGIN { d = a - b; exit !(d < 0.1 && d > -0.1) }'; }
  # Seconds into the recording of a clock reading.
  at() { awk -v c="$1" -v m="$marker_clock" -v h="$marker_heard" \
           'BEGIN { printf "%.3f", h + (c - m) / 1000 }'; }
  # The clock reading of the first frame at or after a scenario line.
  frame_clock() {
    awk -v min="$1" '/"type":"frame"/ {
        match($0, /"line":[0-9]+/); line = substr($0, RSTART + 7, RLENGTH - 7)
        match($0, /"clock_ms":[0-9]+/); clock = substr($0, RSTART + 11, RLENGTH - 11)
        if (line + 0 >= min + 0) { print clock; exit } }' "$tmp/trace.jsonl"
  }
  local scn=$KV_SOURCE_DIR/tests/wine/oh_realtime.scn
  local first_frame off_frame
  first_frame=$(frame_clock 0)
  off_frame=$(frame_clock "$(grep -n '^click OH 5' "$scn" | tail -1 | cut -d: -f1)")
  [ -n "$first_frame" ] && [ -n "$off_frame" ] || { fail "the trace has no frames"; return; }
  local t_first t_off
  t_first=$(at "$first_frame")
  t_off=$(at "$off_frame")
  echo "  markers heard at $marker_heard s and $marker2_heard s (expected $(at "$marker2_clock") s)"
  echo "  first pre-update at $t_first s, last AVION switch off at $t_off s"
  within "$marker2_heard" "$(at "$marker2_clock")" ||
    fail "the recording did not keep time: the second marker is at $marker2_heard s"
  echo "  ap_warn (1000 Hz):"; sed 's/^/    /' "$tmp/ap_warn.txt"
  echo "  DC generator hum (400 Hz):"; sed 's/^/    /' "$tmp/hum.txt"
  local beep_on hum_on hum_off
  beep_on=$(awk '/^on/ { print $2; exit }' "$tmp/ap_warn.txt")
  hum_on=$(awk '/^on/ { print $2; exit }' "$tmp/hum.txt")
  hum_off=$(awk '/^on/ { off = $4 } END { print off }' "$tmp/hum.txt")
  [ -n "$beep_on" ] && within "$beep_on" "$t_first" ||
    fail "the ap_warn tone starts at ${beep_on:-never}, the first pre-update was at $t_first"
  [ -n "$hum_on" ] && within "$hum_on" "$t_first" ||
    fail "the hum starts at ${hum_on:-never}, the first pre-update was at $t_first"
  [ -n "$hum_off" ] && within "$hum_off" "$t_off" ||
    fail "the hum stops at ${hum_off:-never}, the AVION switches went off at $t_off"
  [ "$(grep -c '^on' "$tmp/hum.txt")" = 1 ] || fail "the hum sounds in more than one stretch"
  # The tone sounds once: nothing of it after its own length.
  local beep_end tone_len
  beep_end=$(awk '/^on/ { off = $4 } END { print off }' "$tmp/ap_warn.txt")
  tone_len=$(soxi -D "$tmp/sim/gauges/KALVER/ap_warn.wav")
  awk -v e="${beep_end:-0}" -v s="$t_first" -v l="$tone_len" 'BEGIN { exit !(e <= s + l + 0.1) }' ||
    fail "the ap_warn tone sounds until $beep_end s, longer than once from $t_first s"
  [ "$failures" = 0 ] && pass "ap_warn and the hum are heard when the scenario played them, and the hum stops"
}

# The release zip (tools/dist/dist.sh, as `make dist` writes it) of the
# Windows build, unpacked as into a simulator's folder: the layout, then the
# loader checks on what it holds (the file, its version, its bitmaps, the
# Windows host's catalogue and module_init from that folder).
check_dist() {
  local zip sim=$tmp/sim
  zip=$("$KV_SOURCE_DIR/tools/dist/dist.sh" --gauges "$KV_WIN32_SIM/gauges" --version "$KV_VERSION" \
        --out "$tmp/dist") || { fail "dist.sh failed"; return; }
  [ "$(basename "$zip")" = "KALVER-$KV_VERSION.zip" ] || fail "dist.sh wrote $zip"
  mkdir -p "$sim"
  (cd "$sim" && unzip -q "$zip") || { fail "$zip does not unpack"; return; }
  local expected listed
  expected=$({ echo KALVER-install.txt; echo gauges/KALVER.gau; echo gauges/KALVER/panel.cfg
               for v in "${voices[@]}"; do echo "gauges/KALVER/$v.wav"; done; } | LC_ALL=C sort)
  listed=$(cd "$sim" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  [ "$listed" = "$expected" ] && pass "$(basename "$zip") holds the module, 13 voices, the panel and the install text" ||
    fail "$(basename "$zip") holds: $(echo $listed)"
  cmp -s "$sim/gauges/KALVER.gau" "$KV_WIN32_SIM/gauges/KALVER.gau" ||
    fail "the zip's KALVER.gau is not the Windows build's"
  check_module "$sim/gauges/KALVER.gau"
  version_of "$sim/gauges/KALVER.gau" dll KALVER "KALVER panel gauges: "
  check_bitmaps "$sim/gauges/KALVER.gau"
  cd "$sim" || return
  win "$KV_WIN32_SIM/panelhost.exe" list --module gauges/KALVER.gau >"$tmp/win-list.txt"
  "$KV_NATIVE_SIM/panelhost" list >"$tmp/native-list.txt"
  diff -q "$tmp/native-list.txt" "$tmp/win-list.txt" >/dev/null &&
    pass "the Windows host lists the zip's 49 gauges as the native one" ||
    fail "panelhost.exe list of the zip's module differs from the native catalogue"
  use_alsa_file
  win "$KV_WIN32_SIM/kvwine.exe" init gauges/KALVER.gau >"$tmp/init.txt"
  grep -q "^module_init_ms " "$tmp/init.txt" && pass "the zip's module loads and runs module_init" ||
    fail "the zip's module did not run module_init: $(cat "$tmp/init.txt")"
  local out
  out=$(win "$KV_WIN32_SIM/kvwine.exe" voices)
  [ "$(grep -c '^voice .* ready .* buffer filled$' <<<"$out")" = 13 ] &&
    pass "from the unpacked folder the thirteen voices load" ||
    fail "voices from the unpacked folder: $(grep '^voice' <<<"$out" | grep -v ' ready ' | head -3)"
}

run_check() {
  rm -rf "$tmp"
  mkdir -p "$tmp"
  # Whatever a check leaves running (pulseaudio, parec) ends with it.
  trap 'kill $(jobs -p) 2>/dev/null; wineserver -k 2>/dev/null' EXIT
  "check_$check"
  wineserver -k 2>/dev/null
  if [ "$failures" = 0 ]; then echo "wine $check: passed"; exit 0; fi
  echo "wine $check: $failures failed"
  exit 1
}

case $check in
  setup)
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
    rm -rf "$WINEPREFIX"
    mkdir -p "$KV_WINE_WORK"
    xvfb-run -a sh -c 'wineboot -i >/dev/null 2>&1; wineserver -w'
    [ -f "$WINEPREFIX/system.reg" ] || { echo "suite.sh: wineboot made no prefix" >&2; exit 1; }
    echo "prefix ready: $WINEPREFIX"
    ;;
  cleanup)
    wineserver -k 2>/dev/null
    rm -rf "$WINEPREFIX"
    echo "prefix removed"
    ;;
  module|version|abi|catalogue|bitmaps|voices|broken_waves|convert|scenarios|realtime|dist)
    if [ -z "${KV_IN_XVFB:-}" ]; then
      KV_IN_XVFB=1 exec xvfb-run -a "$0" "$check"
    fi
    run_check
    ;;
  *)
    echo "suite.sh: unknown check \"$check\" (try --help)" >&2
    exit 2
    ;;
esac
