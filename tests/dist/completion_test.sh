#!/usr/bin/env bash
# The bash completion of panelhost, called as bash calls it.
#   completion_test.sh COMPLETION PANELHOST SCRATCH
set -uo pipefail
completion=$(realpath "$1") prog=$(realpath "$2") scratch=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$scratch"; mkdir -p "$scratch/sub"
touch "$scratch/a.scn" "$scratch/b.scn" "$scratch/notes.txt" "$scratch/panel.cfg" "$scratch/out.png"
cd "$scratch" || exit 2
module=$(dirname "$prog")/gauges/KALVER.gau
# Every verb panelhost --help lists, help among them.
verbs=$("$prog" --help | awk '/^  [a-z]+ / { print $1 }' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
for v in help list render run sounds tree; do
  [[ " $verbs " == *" $v "* ]] || fail "--help lists the verbs \"$verbs\", not $v"
done
# shellcheck source=/dev/null
source "$completion"
complete -p panelhost >/dev/null || fail "the script registers no completion for panelhost"

# The words typed (the last being completed; bash makes "--opt=x" three
# words) and what must be offered, exactly, in sorted order.
while IFS='|' read -r typed offered; do
  # The window verb is there when the build has it.
  [[ $typed == "panelhost view"* && " $verbs " != *" view "* ]] && continue
  read -ra COMP_WORDS <<<"${typed//MODULE/$module}"
  [ "${typed: -1}" = " " ] && COMP_WORDS+=("")
  COMP_WORDS[0]=$prog
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _panelhost panelhost "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
  offered=${offered/VERBS/$verbs}
  [ "$got" = "$offered" ] || fail "\"$typed\" offers \"$got\", not \"$offered\""
done <<'CASES'
panelhost |VERBS
panelhost r|render run
panelhost --mod|--module
panelhost --v|--version
panelhost help |VERBS
panelhost help tr|tree
panelhost help tree |
panelhost tree O|OH OHB OIL1 OIL2
panelhost tree GEA|GEAR
panelhost --module MODULE tree PF|PFD
panelhost render N|NAV NAVL ND
panelhost run |a.scn b.scn sub
panelhost run a.scn |a.scn b.scn sub
panelhost run --tr|--trace
panelhost run --trace |sub
panelhost render --panel |panel.cfg sub
panelhost render -o |out.png sub
panelhost render --scale |
panelhost render --sc|--scale --scenario
panelhost render --scenario |a.scn b.scn sub
panelhost sounds --no|--no-window
panelhost run --trace = |sub
panelhost render --scenario = a|a.scn
panelhost --module = MODULE tree GE|GEAR
panelhost view PF|PFD
panelhost view --locate GE|GEAR
CASES

[ "$failures" = 0 ] && echo "bash completion: passed" || exit 1
