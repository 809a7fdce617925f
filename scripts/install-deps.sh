#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the dependencies is missing. Does nothing when
# everything is there, so it is safe to run every time: one dpkg-query call tells.
#
#   install-deps.sh               what building and running the program needs
#   install-deps.sh --for-tests   that, plus what the tests need
#   install-deps.sh --for-bench   that, plus what the benchmarks and screenshots need
set -euo pipefail

# Building and running: the compiler, CMake with Ninja, Qt, libcurl's header (the library comes
# with it and is loaded at the first version check) and the converter.
packages=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
    libcurl4-openssl-dev
    pdf2djvu
)
# The tests: clang with libFuzzer for the fuzz run; an X server, a window manager, X tools and
# DjVuLibre's tools for the real-window session; the format and shell-script checkers.
for_tests=(
    clang libclang-rt-14-dev
    xvfb xauth openbox xdotool x11-utils djvulibre-bin
    clang-format shellcheck
)
case "${1:-}" in
'') ;;
--for-tests) packages+=("${for_tests[@]}") ;;
# The benchmarks: those, Xlib's headers; the screenshots: ImageMagick.
--for-bench) packages+=("${for_tests[@]}" libx11-dev imagemagick) ;;
*)
    echo "usage: $0 [--for-tests | --for-bench]" >&2
    exit 2
    ;;
esac

installed=" $(dpkg-query -W -f='${db:Status-Abbrev}${Package} ' "${packages[@]}" 2>/dev/null || true)"
missing=()
for package in "${packages[@]}"; do
    [[ $installed == *" ii $package "* ]] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || {
        echo "Run as root, or install sudo." >&2
        exit 1
    }
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
