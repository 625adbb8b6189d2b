#!/bin/sh
# The fuzz build's C++ compiler (fuzz/fuzz.sh): Debian's clang++ with the
# warnings GCC does not have turned off after the project's -Wall -Werror.
exec clang++ "$@" -Wno-string-plus-int -Wno-unknown-warning-option
