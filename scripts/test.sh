#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
"$root/scripts/install-deps.sh" --for-tests
"$root/scripts/build.sh"
cd "${QUILLMERE_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)"
