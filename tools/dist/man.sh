#!/usr/bin/env bash
# Writes panelhost's man page with help2man from the program's own help:
# `panelhost --help` and `--version` for the synopsis and description, and
# every verb's `panelhost VERB --help` (the verbs as --help lists them) as the
# section VERBS, so the page says what the program says.
#
#   man.sh PANELHOST OUT.1
set -euo pipefail

if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  sed -n '2,7{s/^# \{0,1\}//;p}' "$0"; exit 0
fi
if [ $# != 2 ]; then echo "usage: man.sh PANELHOST OUT.1 (try --help)" >&2; exit 2; fi
prog=$1 out=$2
[ -x "$prog" ] || { echo "man.sh: $prog: not a program" >&2; exit 2; }
command -v help2man >/dev/null || { echo "man.sh: help2man is not installed (tools/install-deps.sh)" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Text shown as it is: backslashes escaped, no line read as a request.
literal() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }

{
  echo '[VERBS]'
  for verb in $("$prog" --help | awk '/^  [a-z]+ / && $1 != "help" { print $1 }'); do
    echo ".SS \"panelhost $verb\""
    echo '.nf'
    "$prog" "$verb" --help | literal
    echo '.fi'
  done
  cat <<'TEXT'
[FILES]
.TP
.I gauges/KALVER.gau
the module, beside panelhost unless \-\-module names another
.TP
.I gauges/KALVER.pack
the module's bitmaps
.TP
.I gauges/KALVER/*.wav
its thirteen voices, found in the folder that holds the module's gauges folder
[SEE ALSO]
The project's docs/scenarios.md (the scenario language), docs/rendering.md,
docs/sounds.md and docs/host-variables.md.
TEXT
} >"$tmp/verbs.h2m"

# help2man reads the synopsis after "Usage:" and "or:"; panelhost writes
# "usage:" and indents its second form.
mkdir -p "$tmp/bin"
printf '#!/bin/sh\n"%s" "$@" | sed -e "1s/^usage:/Usage:/" -e "2s/^ *panelhost /   or: panelhost /"\n' "$(realpath "$prog")" >"$tmp/bin/panelhost"
chmod +x "$tmp/bin/panelhost"

mkdir -p "$(dirname "$out")"
help2man --no-info --section=1 --include="$tmp/verbs.h2m" \
  --name="run, check, draw and hear the KALVER panel module without the simulator" \
  --output="$out.tmp" "$tmp/bin/panelhost"
mv "$out.tmp" "$out"
