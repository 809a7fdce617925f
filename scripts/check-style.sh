#!/usr/bin/env bash
# Checks that every C++ source keeps the project's format (.clang-format) and that every shell
# script passes shellcheck. Run by ctest as the test "style"; exits 77 (skipped) only when a
# tool is missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

for tool in clang-format shellcheck; do
    command -v "$tool" >/dev/null || {
        echo "SKIP: $tool is not installed (scripts/install-deps.sh --for-tests installs it)"
        exit 77
    }
done

# The tracked files in a checkout, else every file below the root but the build trees.
list() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z -- "$@"
    else
        local patterns=() pattern
        for pattern in "$@"; do
            patterns+=(-o -name "$pattern")
        done
        find . -path './build*' -prune -o -type f \( "${patterns[@]:1}" \) -print0
    fi
}

status=0
list '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror || status=1
{ list '*.sh'; printf '%s\0' .ci/run; } | xargs -0 shellcheck -x || status=1
exit $status
