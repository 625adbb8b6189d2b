#!/usr/bin/env bash
# panelhost --version and panelhost help [VERB].
#   cli_test.sh PANELHOST VERSION
set -uo pipefail
prog=$1 version=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$("$prog" --version) || fail "--version exits $?"
[ "$out" = "panelhost (KALVER panel) $version" ] || fail "--version prints \"$out\", not the project's $version"

# help alone is --help, on standard output, status 0.
[ "$("$prog" help)" = "$("$prog" --help)" ] || fail "panelhost help differs from panelhost --help"
"$prog" --help | grep -q -- '--version' || fail "--help does not mention --version"

# help VERB is VERB --help, for every verb --help lists.
verbs=$("$prog" --help | awk '/^  [a-z]+ / && $1 != "help" { print $1 }')
[ "$(echo "$verbs" | wc -w)" -ge 5 ] || fail "--help lists the verbs: $verbs"
for verb in $verbs; do
  a=$("$prog" help "$verb"); sa=$?
  b=$("$prog" "$verb" --help); sb=$?
  [ "$sa" = 0 ] && [ "$sb" = 0 ] || fail "help $verb exits $sa, $verb --help $sb"
  [ -n "$a" ] && [ "$a" = "$b" ] || fail "panelhost help $verb differs from panelhost $verb --help"
done

# Refusals: one line on standard error naming what was wrong, status 2.
while IFS='|' read -r args says; do
  read -ra words <<<"$args"
  err=$("$prog" "${words[@]}" 2>&1 >/dev/null); status=$?
  [ "$status" = 2 ] || fail "panelhost $args exits $status, not 2"
  [ "$(echo "$err" | wc -l)" = 1 ] && grep -qF -- "$says" <<<"$err" ||
    fail "panelhost $args says \"$err\", not one line with \"$says\""
done <<'CASES'
help nosuch|unknown verb "nosuch"
help run tree|takes one verb, not "tree"
CASES

[ "$failures" = 0 ] && echo "panelhost --version and help: passed" || exit 1
