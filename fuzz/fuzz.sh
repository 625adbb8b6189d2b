#!/usr/bin/env bash
# make fuzz: builds every fuzz target with Debian's clang and libFuzzer
# (AddressSanitizer and UndefinedBehaviorSanitizer with float-cast-overflow)
# and runs each for a set time from a corpus seeded with the tests' fixtures.
#
#   fuzz/fuzz.sh [--seconds N] [--build DIR] [--native DIR] [TARGET...]
#
# TARGET is one of: wave scenario panel_cfg flight pack bmp flightgear
# (default: all).
# --seconds  how long each target runs (default 60)
# --build    the clang build folder of the host's libraries (default build-fuzz)
# --native   a native build whose generated files seed the corpus (voices,
#            bitmaps, the pack, the demo flight; default build)
# Each target's corpus grows in BUILD/fuzz/TARGET/corpus; a crash input is
# written to BUILD/fuzz/TARGET/ and the run stops with status 1: once mended,
# keep it under tests/fixtures/fuzz/TARGET/, which seeds every later run. The
# last line of each target says how many executions it ran.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60 build=build-fuzz native=build targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --help|-h) awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --native) native=$2; shift 2 ;;
    wave|scenario|panel_cfg|flight|pack|bmp|flightgear) targets+=("$1"); shift ;;
    *) echo "fuzz.sh: unknown word \"$1\" (try --help)" >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(wave scenario panel_cfg flight pack bmp flightgear)
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is not installed (apt-get install clang)" >&2; exit 2; }

san="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow"
# The host's libraries, instrumented for the fuzzer.
CC=clang CXX=$PWD/fuzz/cxx.sh cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKV_TESTS=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $san" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link $san" \
  -DCMAKE_SHARED_LINKER_FLAGS="$san" -DCMAKE_MODULE_LINKER_FLAGS="$san" \
  -DCMAKE_EXE_LINKER_FLAGS="$san" >/dev/null
cmake --build "$build" -j "$(nproc)" --target kvhost kvplatform kvresources >/dev/null

cxx() { fuzz/cxx.sh -std=c++20 -g -O1 -fsanitize=fuzzer $san -I. -Ibuild/generated -I"$build/generated" "$@"; }
host_libs=("$build/host/libkvhost.a" "$build/sim/libkvplatform.so" -ldl
           "$build/resources/libkvresources.a" $(pkg-config --libs cairo sdl2 freetype2 libpng) -limgui -lstb
           "-Wl,-rpath,$PWD/$build/sim")

out=$build/fuzz
mkdir -p "$out"
build_target() {
  local t=$1 bin=$out/$1/$1_fuzz
  mkdir -p "$out/$t"
  case $t in
    wave) cxx fuzz/wave_fuzz.cpp sound/wave_load.cpp sound/voices.cpp sound/sample_block.cpp \
            platform/native/*.cpp -lmpg123 -o "$bin" ;;
    scenario) cxx -DKV_FUZZ_SCENARIO fuzz/text_fuzz.cpp "${host_libs[@]}" -o "$bin" ;;
    panel_cfg) cxx -DKV_FUZZ_PANEL_CFG fuzz/text_fuzz.cpp "${host_libs[@]}" -o "$bin" ;;
    flight) cxx -DKV_FUZZ_FLIGHT fuzz/text_fuzz.cpp "${host_libs[@]}" -o "$bin" ;;
    pack) cxx -DKV_FUZZ_PACK fuzz/file_fuzz.cpp "${host_libs[@]}" -o "$bin" ;;
    bmp) cxx -DKV_FUZZ_BMP fuzz/file_fuzz.cpp "${host_libs[@]}" -o "$bin" ;;
    flightgear) cxx fuzz/flightgear_fuzz.cpp "${host_libs[@]}" -o "$bin" ;;
  esac
}

# The seeds: the fixtures of tests/ and what the native build generated, and
# every crash input kept before.
seed() {
  local t=$1 corpus=$out/$1/corpus
  mkdir -p "$corpus"
  local files=()
  case $t in
    wave) files=("$native"/sim/gauges/KALVER/*.wav tests/fixtures/waves/*.wav) ;;
    scenario) files=(tests/scenarios/*.scn tests/scenarios/selftest/*.scn tests/wine/*.scn
                     tests/wine/timed/*.scn) ;;
    panel_cfg) files=(share/panel.cfg tests/fixtures/*.cfg tests/*/*.cfg) ;;
    flight) files=(tests/flight/*.csv "$native"/sim/flights/*.csv) ;;
    pack) files=(tests/fixtures/*.pack) ;;
    bmp) files=("$native"/art/bmp/*.bmp tests/fixtures/*.bmp) ;;
    flightgear) files=() ;;
  esac
  files+=(tests/fixtures/fuzz/"$t"/*)
  local f
  for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    # Big seeds are cut to the length the fuzzer tries.
    head -c 65536 "$f" >"$corpus/seed-$(basename "$f")"
  done
  # FlightGear's datagrams are one line each: the recorded streams' lines.
  if [ "$t" = flightgear ]; then
    local n=0 line
    for f in tests/fixtures/flightgear/*.csv; do
      while IFS= read -r line && [ $n -lt 64 ]; do
        case $line in ''|'#'*) continue ;; esac
        printf '%s\n' "$line" >"$corpus/seed-$(basename "$f" .csv)-$n"
        n=$((n + 1))
      done <"$f"
    done
  fi
  # A pack is small once cut to a few bitmaps: the native pack's start.
  if [ "$t" = pack ] && [ -f "$native/sim/gauges/KALVER.pack" ]; then
    head -c 65536 "$native/sim/gauges/KALVER.pack" >"$corpus/seed-KALVER-start.pack"
  fi
}

status=0
for t in "${targets[@]}"; do
  build_target "$t"
  seed "$t"
  echo "fuzz $t: $(ls "$out/$t/corpus" | wc -l) seeds, $seconds s"
  if (cd "$out/$t" && ASAN_OPTIONS=detect_leaks=1 "./${t}_fuzz" -max_total_time="$seconds" \
        -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 corpus \
        >run.log 2>&1); then
    echo "fuzz $t: $(awk '/stat::number_of_executed_units/ { print $2 }' "$out/$t/run.log") executions, no finding"
  else
    status=1
    echo "fuzz $t: a finding, in $out/$t/ (crash-*, leak-*, timeout-*); the log is $out/$t/run.log"
    grep -m3 -E 'ERROR|SUMMARY' "$out/$t/run.log" || true
  fi
done
exit $status
