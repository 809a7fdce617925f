#!/usr/bin/env bash
# Installs, from Debian's packages, whatever of the build and test dependencies is missing.
# Does nothing when everything is there, so it is safe to run every time.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
    libcurl4-openssl-dev
    pdf2djvu djvulibre-bin
    clang libclang-rt-14-dev
    xvfb xauth
)
# --for-tests: a window manager and X tools for the real-window session, and the format and
# shell-script checkers.
# --for-bench: those, plus Xlib's headers for the bench and ImageMagick for the screenshots.
case "${1:-}" in
--for-tests) packages+=(openbox xdotool x11-utils clang-format shellcheck) ;;
--for-bench) packages+=(openbox xdotool x11-utils clang-format shellcheck libx11-dev imagemagick) ;;
esac

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Run as root, or install sudo." >&2; exit 1; }
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
