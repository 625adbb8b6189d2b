#!/usr/bin/env bash
# Writes the layout table of docs/abi.md from abi_layout's output on both
# platforms: make_doc.sh WIN32.txt LINUX64.txt > table.md
# (build abi_layout natively and with i686-w64-mingw32-g++ -static, run the
# .exe under wine).
set -euo pipefail
if [ $# -ne 2 ] || [ "$1" = --help ]; then
  echo "usage: make_doc.sh WIN32_LAYOUT.txt LINUX64_LAYOUT.txt" >&2
  [ "${1:-}" = --help ] && exit 0 || exit 2
fi
paste -d' ' <(tr -d '\r' <"$1") <(tr -d '\r' <"$2") | awk '
  BEGIN { print "| Record | Field | Offset (Win32) | Size (Win32) | Offset (Linux x86-64) | Size (Linux x86-64) |";
          print "|---|---|---|---|---|---|" }
  $1 != $5 || $2 != $6 { print "mismatched lines: " $0 > "/dev/stderr"; exit 1 }
  $2 == "-" { printf "| %s | (whole record) | | %s | | %s |\n", $1, $4, $8; next }
  { printf "| %s | %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $7, $8 }'
