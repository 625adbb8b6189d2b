#!/usr/bin/env bash
# Writes the release of the module: OUT/KALVER-VERSION.zip and the same tree
# unpacked, OUT/KALVER-VERSION/, laid out as the simulator's folder is:
#
#   KALVER-install.txt         how to install (tools/dist/install.txt)
#   gauges/KALVER.gau          the module
#   gauges/KALVER/*.wav        its thirteen voices
#   gauges/KALVER/panel.cfg    the sample panel (share/panel.cfg)
#
#   dist.sh --gauges DIR --version VERSION --out OUT [--any-module]
#
# DIR is a build's gauges folder (build-win32/sim/gauges for a release; `make
# dist` runs this on it). The module must be the Windows build's: a native
# one is refused unless --any-module says it is wanted (the tests do).
set -euo pipefail

usage() { sed -n '2,15{s/^# \{0,1\}//;p}' "$0"; }
die() { echo "dist.sh: $*" >&2; exit 2; }
src=$(cd "$(dirname "$0")/../.." && pwd)

gauges= version= out= any=0
while [ $# -gt 0 ]; do
  case $1 in
    --help|-h) usage; exit 0 ;;
    --gauges|--version|--out)
      [ $# -ge 2 ] || die "$1 needs a value"
      declare "${1#--}=$2"; shift 2 ;;
    --any-module) any=1; shift ;;
    *) die "unknown argument \"$1\" (try --help)" ;;
  esac
done
[ -n "$gauges" ] && [ -n "$version" ] && [ -n "$out" ] ||
  die "--gauges, --version and --out are all needed (try --help)"
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || die "\"$version\" is not a version (MAJOR.MINOR.PATCH)"
[ -f "$gauges/KALVER.gau" ] || die "$gauges/KALVER.gau does not exist (build the module first)"
if [ "$any" = 0 ]; then
  what=$(file -b "$gauges/KALVER.gau")
  case $what in
    *"PE32 executable (DLL)"*) ;;
    *) die "$gauges/KALVER.gau is not the Windows build's module ($what)" ;;
  esac
fi
shopt -s nullglob
waves=("$gauges"/KALVER/*.wav)
[ ${#waves[@]} -gt 0 ] || die "$gauges/KALVER/ holds no wave files"

name=KALVER-$version
tree=$out/$name
rm -rf "$tree" "$out/$name.zip"
mkdir -p "$tree/gauges/KALVER"
cp "$gauges/KALVER.gau" "$tree/gauges/"
cp "${waves[@]}" "$tree/gauges/KALVER/"
cp "$src/share/panel.cfg" "$tree/gauges/KALVER/panel.cfg"
# The install text with Windows line ends, for the simulator's machine.
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$src/tools/dist/install.txt" >"$tree/KALVER-install.txt"

# Entries in a fixed order, without the builder's owner and extra fields.
(cd "$tree" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | zip -q -X -D "../$name.zip" -@)
echo "$out/$name.zip"
