#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test through ctest:
# the tests of each folder, the real-window session, the fuzz run (label "fuzz") and the
# format and shell-script checks (label "style").
#
#   test.sh              into build/ (or $QUILLMERE_BUILD_DIR)
#   test.sh --sanitize   with AddressSanitizer and UndefinedBehaviorSanitizer, into
#                        build-sanitize/ (or $QUILLMERE_SANITIZE_BUILD_DIR); every test but the
#                        fuzz run, which has its own sanitizers, and the style checks, which
#                        don't depend on the build; the real-window session runs last, alone,
#                        as the sanitized tests beside it would slow its windows down
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export LANG=C.UTF-8 LC_ALL=C.UTF-8
configuration=(-DQUILLMERE_WERROR=ON)
excluded=()
sanitize=
case "${1:-}" in
'') ;;
--sanitize)
    sanitize=1
    export QUILLMERE_BUILD_DIR=${QUILLMERE_SANITIZE_BUILD_DIR:-$root/build-sanitize}
    configuration+=(-DQUILLMERE_SANITIZE=ON)
    excluded=(--label-exclude '^(fuzz|style)$' --exclude-regex '^real_window_session$')
    # Leaks of the system's libraries are left out; a stack for every finding of UBSan.
    export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt
    export UBSAN_OPTIONS=print_stacktrace=1
    ;;
*)
    echo "usage: $0 [--sanitize]" >&2
    exit 2
    ;;
esac
"$root/scripts/install-deps.sh" --for-tests
"$root/scripts/build.sh" "${configuration[@]}"
cd "${QUILLMERE_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)" "${excluded[@]}"
if [ -n "$sanitize" ]; then
    ctest --output-on-failure --tests-regex '^real_window_session$'
fi
