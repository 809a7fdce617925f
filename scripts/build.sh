#!/usr/bin/env bash
# Builds into build/ (or $QUILLMERE_BUILD_DIR).
#
#   build.sh [--target NAME] [CMAKE_ARGUMENT...]
#
# Configures first only when CMake arguments are given or the build tree has no build system
# yet (a new tree is made for Ninja, unless $CMAKE_GENERATOR names another); otherwise the
# build system reruns CMake by itself when a CMakeLists.txt has changed. With --target, builds
# only NAME and what it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLMERE_BUILD_DIR:-$root/build}

targets=()
if [ "${1:-}" = --target ]; then
    targets=(--target "$2")
    shift 2
fi

if [ $# -gt 0 ] || { [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; }; then
    generator=()
    if [ ! -f "$build/CMakeCache.txt" ] && [ -z "${CMAKE_GENERATOR:-}" ]; then
        generator=(-G Ninja)
    fi
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
