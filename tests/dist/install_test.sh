#!/usr/bin/env bash
# The release tree and zip (tools/dist/dist.sh) and installing them
# (tools/dist/install.sh), here with the native build's module; the Wine suite
# checks the zip of the Windows module (tests/wine/suite.sh dist).
#   install_test.sh SIM MAN.1 VERSION SCRATCH
set -uo pipefail
native=$(realpath "$1") man=$(realpath "$2") version=$3 scratch=$(realpath -m "$4")
tools=$(cd "$(dirname "$0")/../../tools/dist" && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
rm -rf "$scratch"; mkdir -p "$scratch"
cd "$scratch" || exit 2

# A refusal: status 2 and one line on standard error holding a text.
refused() {
  local says=$1; shift
  local err status
  err=$("$@" 2>&1 >/dev/null); status=$?
  [ "$status" = 2 ] && [ "$(echo "$err" | wc -l)" = 1 ] && grep -qF -- "$says" <<<"$err" ||
    fail "$(basename "$1") ${*:2}: status $status, \"$err\" (wanted a refusal with \"$says\")"
}

# The release of a native module is refused unless asked for.
refused "is not the Windows build's module" \
  "$tools/dist.sh" --gauges "$native/gauges" --version "$version" --out out
refused '"0.2" is not a version' "$tools/dist.sh" --gauges "$native/gauges" --version 0.2 --out out
refused "does not exist" "$tools/dist.sh" --gauges "$scratch" --version "$version" --out out
zip=$("$tools/dist.sh" --gauges "$native/gauges" --version "$version" --out out --any-module) ||
  fail "dist.sh failed"
[ "$zip" = "out/KALVER-$version.zip" ] || fail "dist.sh wrote $zip"
tree=out/KALVER-$version

# The zip holds exactly the simulator's layout, with the build's files.
expected=$({ echo KALVER-install.txt; echo gauges/KALVER.gau; echo gauges/KALVER/panel.cfg
             (cd "$native/gauges" && ls KALVER/*.wav | sed 's|^|gauges/|'); } | LC_ALL=C sort)
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$listed" = "$expected" ] || fail "the zip holds:"$'\n'"$listed"$'\n'"not:"$'\n'"$expected"
[ "$(ls "$native"/gauges/KALVER/*.wav | wc -l)" = 13 ] || fail "the build has not 13 wave files"
mkdir unpacked && (cd unpacked && unzip -q "../$zip") || fail "the zip does not unpack"
cmp -s unpacked/gauges/KALVER.gau "$native/gauges/KALVER.gau" || fail "the zip's KALVER.gau is not the build's"
cmp -s unpacked/gauges/KALVER/panel.cfg "$tools/../../share/panel.cfg" || fail "the zip's panel.cfg is not share/panel.cfg"
for w in "$native"/gauges/KALVER/*.wav; do
  cmp -s "unpacked/gauges/KALVER/$(basename "$w")" "$w" || fail "the zip's $(basename "$w") is not the build's"
done
head -1 unpacked/KALVER-install.txt | grep -q "KALVER panel $version"$'\r$' ||
  fail "the install text does not open with the version in a Windows line: $(head -1 unpacked/KALVER-install.txt | od -c | head -2)"
grep -q 'gauges\\KALVER\\\*.wav' unpacked/KALVER-install.txt || fail "the install text does not say where the voices go"

# Into a simulator's folder: refused without a gauges folder, and nothing written.
mkdir notsim
refused "has no gauges folder" "$tools/install.sh" --sim notsim --release "$tree"
refused "does not exist" "$tools/install.sh" --sim nowhere --release "$tree"
[ -z "$(ls -A notsim)" ] && [ ! -e nowhere ] || fail "a refused install wrote files"
refused "nothing to install" "$tools/install.sh"
refused "--sim needs --release" "$tools/install.sh" --sim notsim
# A simulator's folder with a module of its own beside: ours is added, theirs kept.
mkdir -p sim/gauges && echo theirs >sim/gauges/OTHER.gau
"$tools/install.sh" --sim sim --release "$tree" >/dev/null || fail "install into sim failed"
(cd sim && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >sim.list
diff <(LC_ALL=C sort sim.list) <({ echo "$expected"; echo gauges/OTHER.gau; } | LC_ALL=C sort) >/dev/null ||
  fail "the simulator's folder holds: $(tr '\n' ' ' <sim.list)"
[ "$(cat sim/gauges/OTHER.gau)" = theirs ] || fail "another module was touched"
cmp -s sim/gauges/KALVER.gau "$tree/gauges/KALVER.gau" || fail "the installed module is not the release's"
# Asked: a folder without gauges/ (or none at all) gets one.
"$tools/install.sh" --sim forced/sim --release "$tree" --force >/dev/null || fail "install --force failed"
[ -f forced/sim/gauges/KALVER.gau ] && [ -f forced/sim/gauges/KALVER/alt.wav ] ||
  fail "install --force did not install"

# Under a prefix: panelhost runs from its link with the native module; the
# man page and completion are where man and bash-completion look.
"$tools/install.sh" --prefix "$scratch/usr" --native "$native" --man "$man" >/dev/null ||
  fail "install --prefix failed"
for f in bin/panelhost lib/kalver/gauges/KALVER.gau lib/kalver/gauges/KALVER.pack \
         lib/kalver/gauges/KALVER/alt.wav share/kalver/panel.cfg share/man/man1/panelhost.1 \
         share/bash-completion/completions/panelhost share/kalver/flightgear/fgfs-headless.xml \
         share/kalver/flightgear/Protocol/kalver-out.xml share/kalver/flightgear/Protocol/kalver-in.xml \
         share/kalver/flightgear/Aircraft/kvtwin/kvtwin-set.xml; do
  [ -e "usr/$f" ] || fail "usr/$f was not installed"
done
(cd / && "$scratch/usr/bin/panelhost" --version) | grep -qF "$version" || fail "the installed panelhost has no version"
[ "$(cd / && "$scratch/usr/bin/panelhost" list | awk 'NR > 1' | wc -l)" = 49 ] ||
  fail "the installed panelhost does not list the 49 gauges of its module"
DESTDIR=$scratch/stage "$tools/install.sh" --prefix /opt/kv --native "$native" --man "$man" >/dev/null &&
  [ -L stage/opt/kv/bin/panelhost ] || fail "DESTDIR is not put before the prefix"

# A prefix that cannot be written is refused before the simulator's folder
# is touched.
touch afile
mkdir -p sim2/gauges
refused "cannot write $scratch/afile/bin" "$tools/install.sh" --sim sim2 --release "$tree" \
  --prefix "$scratch/afile" --native "$native" --man "$man"
[ -z "$(ls -A sim2/gauges)" ] || fail "a refused install wrote into the simulator's folder"

[ "$failures" = 0 ] && echo "dist.sh and install.sh: passed" || exit 1
