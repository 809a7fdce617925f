#!/usr/bin/env bash
# Builds the benchmarks and prints one table: every figure measured side by side with its
# yardstick, alternating which side goes first; a figure with a goal in several runs, each in a
# fresh process, its runs' median quoted with their lowest and highest. The figures run on a
# private Xvfb display with the openbox window manager.
#
#   bash bench/run.sh            the full run, about 15 minutes: the figures to quote
#   bash bench/run.sh --quick    two short runs of each, about 6 minutes: to try a change
#
# Builds into build-bench/ (or $QUILLMERE_BENCH_BUILD_DIR); installs what is missing from
# Debian's packages first, as scripts/test.sh does.
set -euo pipefail
case "${1:-}" in
'') ;;
--quick) export QUILLMERE_BENCH_QUICK=1 ;;
*)
    echo "usage: $0 [--quick]" >&2
    exit 2
    ;;
esac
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
x_session_begin quillmere-bench-run

x_private_home
x_start_display 1280x1024
x_start_window_manager Clearlooks

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memory=$(awk '/MemTotal/ {printf "%.1f GB", $2 * 1024 / 1e9}' /proc/meminfo)
echo
echo "Machine: $cpu, $(nproc) CPUs, $memory RAM; Linux $(uname -r); Debian $(cat /etc/debian_version)"
echo "Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?'); $(pdf2djvu --version 2>&1 | head -n 1);" \
    "file systems: of $build $(df -T "$build" | awk 'NR == 2 {print $2}')," \
    "of ${TMPDIR:-/tmp} (the PDFs, the outputs) $(df -T "${TMPDIR:-/tmp}" | awk 'NR == 2 {print $2}')"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -z "${QUILLMERE_BENCH_QUICK:-}" ] || echo "QUICK RUN: a few rounds of each figure, not to be quoted"
echo

figure() { "$bench" "$@" 2>>"$x_work/logs/bench.log"; }
start=$SECONDS
figure header
figure hidden-one-page
figure visible-one-page
figure visible-multi-page
figure own-time
figure responsiveness
figure startup
figure memory
figure copy "$build"
echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg); the figures took $((SECONDS - start)) s"
