#!/usr/bin/env bash
# panelhost's man page: formats without warnings and holds every verb's help.
#   man_test.sh PANELHOST.1 PANELHOST VERSION
set -uo pipefail
page=$1 prog=$2 version=$3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
text=$(MANWIDTH=200 man -l "$page" 2>/dev/null | col -bx)
head -1 "$page" | grep -q . || fail "empty page"
grep -q "^\.TH PANELHOST \"1\" .*\"KALVER panel $version\"" "$page" ||
  fail "the title line does not carry the version $version: $(grep '^\.TH' "$page")"
for section in NAME SYNOPSIS DESCRIPTION VERBS FILES; do
  grep -qx "$section" <<<"$text" || fail "no section $section"
done
grep -q "^ *panelhost help \[VERB\]" <<<"$text" || fail "the synopsis lacks the help form"
for verb in $("$prog" --help | awk '/^  [a-z]+ / && $1 != "help" { print $1 }'); do
  grep -qx "   panelhost $verb" <<<"$text" || fail "no subsection for $verb"
  # Each line of the verb's help is on the page as it is.
  while IFS= read -r line; do
    line=$(sed 's/^ *//; s/ *$//' <<<"$line")
    [ -z "$line" ] && continue
    grep -qF -- "$line" <<<"$text" || { fail "$verb's help line not on the page: $line"; break; }
  done < <("$prog" "$verb" --help)
done

[ "$failures" = 0 ] && echo "man page: passed" || exit 1
