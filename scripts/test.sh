#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test through ctest:
# the tests of each folder, the real-window session, the fuzz run (label "fuzz") and the
# format and shell-script checks (label "style").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
"$root/scripts/install-deps.sh" --for-tests
"$root/scripts/build.sh" -DQUILLMERE_WERROR=ON
cd "${QUILLMERE_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)"
