#!/usr/bin/env bash
# Installs the module into a simulator's folder and panelhost with its man
# page and bash completion under a prefix; `make install` runs it.
#
#   install.sh [--sim DIR --release TREE [--force]]
#              [--prefix PREFIX --native SIM --man FILE.1]
#
#   --sim DIR        the simulator's folder: TREE (dist.sh's unpacked release:
#                    gauges/KALVER.gau, gauges/KALVER/) is copied into it. A
#                    folder without a gauges/ folder is refused unless --force
#                    (which makes it).
#   --prefix PREFIX  panelhost and the native module (PREFIX/lib/kalver/, the
#                    command PREFIX/bin/panelhost), the sample panel
#                    (PREFIX/share/kalver/panel.cfg), FlightGear's protocols
#                    and aircraft for panelhost fly
#                    (PREFIX/share/kalver/flightgear/), the man page
#                    (PREFIX/share/man/man1/) and bash completion
#                    (PREFIX/share/bash-completion/completions/), from the
#                    native build's simulator folder SIM. DESTDIR, when set,
#                    is put before PREFIX (for packaging).
#
# Every folder it would write is checked before anything is copied: a refusal
# leaves everything as it was.
set -euo pipefail

usage() { sed -n '2,23{s/^# \{0,1\}//;p}' "$0"; }
die() { echo "install.sh: $*" >&2; exit 2; }
src=$(cd "$(dirname "$0")/../.." && pwd)

sim= release= force=0 prefix= native= man=
while [ $# -gt 0 ]; do
  case $1 in
    --help|-h) usage; exit 0 ;;
    --sim|--release|--prefix|--native|--man)
      [ $# -ge 2 ] && [ -n "$2" ] || die "$1 needs a value"
      declare "${1#--}=$2"; shift 2 ;;
    --force) force=1; shift ;;
    *) die "unknown argument \"$1\" (try --help)" ;;
  esac
done
[ -n "$sim" ] || [ -n "$prefix" ] || die "nothing to install: give --sim DIR, --prefix PREFIX or both (try --help)"

# The nearest existing folder of a path must be writable.
writable() {
  local p=$1
  while [ ! -e "$p" ]; do p=$(dirname "$p"); done
  [ -d "$p" ] && [ -w "$p" ]
}

if [ -n "$sim" ]; then
  [ -n "$release" ] || die "--sim needs --release TREE (dist.sh's unpacked release)"
  [ -f "$release/gauges/KALVER.gau" ] || die "$release/gauges/KALVER.gau does not exist (make dist writes it)"
  if [ ! -d "$sim/gauges" ]; then
    if [ "$force" = 0 ]; then
      if [ -d "$sim" ]; then
        die "$sim has no gauges folder, so it is not a simulator's folder (--force, FORCE=1 with make, installs there anyway)"
      fi
      die "$sim does not exist (--force, FORCE=1 with make, makes it)"
    fi
  fi
  writable "$sim/gauges/KALVER" || die "cannot write $sim/gauges"
fi

if [ -n "$prefix" ]; then
  [ -n "$native" ] && [ -n "$man" ] || die "--prefix needs --native SIM and --man FILE.1"
  [ -x "$native/panelhost" ] && [ -f "$native/gauges/KALVER.gau" ] ||
    die "$native holds no panelhost and gauges/KALVER.gau (build first)"
  [ -f "$man" ] || die "$man does not exist (the build writes it with help2man)"
  root=${DESTDIR:-}$prefix
  for d in bin lib/kalver share/kalver share/man/man1 share/bash-completion/completions; do
    writable "$root/$d" ||
      die "cannot write $root/$d (run as root, or give PREFIX=\$HOME/.local)"
  done
fi

if [ -n "$sim" ]; then
  mkdir -p "$sim/gauges/KALVER"
  cp "$release/gauges/KALVER.gau" "$sim/gauges/"
  cp "$release"/gauges/KALVER/* "$sim/gauges/KALVER/"
  for f in "$release"/*; do [ -f "$f" ] && cp "$f" "$sim/"; done
  echo "installed $(basename "$release") into $sim: gauges/KALVER.gau, gauges/KALVER/"
fi

if [ -n "$prefix" ]; then
  lib=$root/lib/kalver
  mkdir -p "$lib/gauges/KALVER" "$root/bin" "$root/share/kalver" "$root/share/man/man1" \
           "$root/share/bash-completion/completions"
  cp "$native/panelhost" "$native"/lib*.so "$lib/"
  cp "$native/gauges/KALVER.gau" "$native/gauges/KALVER.pack" "$lib/gauges/"
  cp "$native"/gauges/KALVER/*.wav "$lib/gauges/KALVER/"
  # panelhost finds its module beside the program the link points at.
  ln -sfn ../lib/kalver/panelhost "$root/bin/panelhost"
  cp "$src/share/panel.cfg" "$root/share/kalver/panel.cfg"
  rm -rf "$root/share/kalver/flightgear"
  cp -R "$src/share/flightgear" "$root/share/kalver/flightgear"
  cp "$man" "$root/share/man/man1/panelhost.1"
  cp "$src/tools/dist/panelhost.bash" "$root/share/bash-completion/completions/panelhost"
  echo "installed panelhost, its man page and bash completion under $root"
fi
