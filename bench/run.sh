#!/usr/bin/env bash
# Builds the benchmarks and prints one table: every figure measured side by side with its
# yardstick in this run, alternating A B A B, the median quoted. The figures that need a
# display run on a private Xvfb display with the openbox window manager.
#
#   bash bench/run.sh
#
# Builds into build-bench/ (or $QUILLMERE_BENCH_BUILD_DIR); installs what is missing from
# Debian's packages first, as scripts/test.sh does. Takes a few minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QUILLMERE_BENCH_BUILD_DIR:-$root/build-bench}
export LANG=C.UTF-8 LC_ALL=C.UTF-8

"$root/scripts/install-deps.sh" --for-bench

echo "Building into $build ..."
mkdir -p "$build"
QUILLMERE_BUILD_DIR=$build "$root/scripts/build.sh" \
    -DQUILLMERE_BUILD_BENCH=ON -DQUILLMERE_BUILD_TESTS=OFF >"$build/bench-build.log" 2>&1 || {
    tail -n 60 "$build/bench-build.log" >&2
    exit 1
}
bench=$build/bench/quillmere_bench

# shellcheck source-path=SCRIPTDIR source=../tests/session/x_session.sh
. "$root/tests/session/x_session.sh"
x_work=$(mktemp -d /tmp/quillmere-bench-run.XXXXXX)
cleanup() {
    local status=$?
    x_stop_all
    if [ $status -ne 0 ] && [ -f "$x_work/logs/bench.log" ]; then
        tail -n 40 "$x_work/logs/bench.log" >&2
    fi
    rm -rf "$x_work"
    exit $status
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

x_private_home
x_start_display 1280x1024
x_start_window_manager Clearlooks

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memory=$(awk '/MemTotal/ {printf "%.1f GB", $2 * 1024 / 1e9}' /proc/meminfo)
echo
echo "Machine: $cpu, $(nproc) CPUs, $memory RAM; Linux $(uname -r); Debian $(cat /etc/debian_version)"
echo "Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?'); $(pdf2djvu --version 2>&1 | head -n 1);" \
    "file system of $build: $(df -T "$build" | awk 'NR == 2 {print $2}')"
echo

figure() { "$bench" "$@" 2>>"$x_work/logs/bench.log"; }
figure header
figure batch-overhead
figure overhead-per-file
figure responsiveness
figure startup "$build/quillmere" "$build/bench/bench_empty_window"
figure memory
figure copy "$build"
