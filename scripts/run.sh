#!/usr/bin/env bash
# Installs what running needs and is missing, builds the program (only it, not the tests), and
# starts it. On a built tree with nothing changed this takes a moment: one package query, no
# configuring, and a build that finds nothing to do.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target quillmere
exec "${QUILLMERE_BUILD_DIR:-$root/build}/quillmere"
