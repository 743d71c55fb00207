#!/usr/bin/env bash
# A long fuzz run of every target, outside the test command: builds the targets with clang and
# the sanitizers, then runs each for the given seconds (default an hour) from the seed corpus.
# Usage: bash tests/fuzz/long_run.sh [seconds per target]
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 0 1
cd "$(dirname "$0")/../.."
seconds=${1:-3600}
bash scripts/install-packages cmake make clang libclang-rt-dev

build=$PWD/build/fuzz # absolute: the load-and-save target works in a folder of its own
cmake --preset fuzz >/dev/null
cmake --build "$build" --parallel 2 >/dev/null

# Each save is flushed to disk; in memory the load-and-save target runs far faster.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in split join load_save; do
    found=$build/found/$target
    mkdir -p "$found"
    echo "== $target: $seconds s (inputs found are kept in $found; a failing one is saved in $build)"
    "$build/tests/fuzz/targets/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/crash-$target-" \
        "$found" "$PWD/tests/fuzz/corpus" 2>&1 | grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|DONE|ERROR|property|SUMMARY'
done
