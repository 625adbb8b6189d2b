#!/usr/bin/env bash
# Installs the Debian packages the project builds, tests and runs with.
# Run as root to install what is missing; as another user it prints what to install.
#   tools/install-deps.sh          everything (native build, artwork, sound, Windows build, Wine suite,
#                                  FlightGear for the live test)
#   tools/install-deps.sh --check  only report what is missing
set -euo pipefail

native=(
  cmake ninja-build make g++ pkg-config file binutils
  libgtest-dev libgmock-dev libbenchmark-dev valgrind time libpng-dev
  libcairo2-dev fonts-liberation fonts-dseg
  libsdl2-dev libimgui-dev xdotool
  libmpg123-dev espeak-ng sox lame
  help2man groff-base zip unzip
  ffmpeg
  chromium tidy python3
  clang libclang-rt-14-dev
)
windows=(
  g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686
  wine wine64 wine32:i386 xvfb xauth
)
pulse=(pulseaudio pulseaudio-utils)
# FlightGear, flown by panelhost fly and the live test (tests/flightgear/);
# Mesa's software GL draws it under Xvfb. About 1.8 GB to download.
flightgear=(flightgear mesa-utils)

check_only=0
[ "${1:-}" = "--check" ] && check_only=1

missing=()
for p in "${native[@]}" "${windows[@]}" "${pulse[@]}" "${flightgear[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$check_only" = 1 ] || [ "$(id -u)" != 0 ]; then
  echo "missing Debian packages: ${missing[*]}" >&2
  echo "install them with: sudo tools/install-deps.sh" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
fi
echo "installing ${#missing[@]} Debian packages: ${missing[*]}"
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
