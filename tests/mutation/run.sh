#!/usr/bin/env bash
# Makes each small change that mutants.pl finds in one core file, builds the core's tests with it
# and runs them: a change that every test passes is a fault they would not notice, to be read and
# either tested or explained. Not part of the test command, and no figure to reach.
# A *_win32.cpp file is cross-built as build/test/win64 is and tested under Wine as CTest does;
# any other file is built natively and tested with core_tests, fault_tests and robustness_tests.
# Usage: tests/mutation/run.sh modactivation/<file>   (after scripts/test has installed the tools)
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 1 1
cd "$(dirname "$0")/../.."
file=$1
[ -f "$file" ] || {
    echo "no file $file"
    exit 2
}

# A copy of the working tree (its tracked files), so that the sources themselves are never changed.
work=$PWD/build/mutation
rm -rf "$work/src" "$work/logs"
mkdir -p "$work/src" "$work/logs"
git ls-files -z | xargs -0 cp --parents -t "$work/src"
cp "$file" "$work/original"

if [[ $file == *_win32.cpp ]]; then
    build=$work/win64
    programs=(tests/windows_programs/core_tests_windows.exe tests/windows_programs/fault_tests_windows.exe)
    cmake --preset windows-tests-x86_64 -S "$work/src" -B "$build" >/dev/null
    session=$work/src/tests/wine/wine_session.sh
    export WINE=/usr/lib/wine/wine64 WINE_TEST_HOME=$work/wine
    bash "$session" start >/dev/null
    trap 'bash "$session" stop' EXIT
    runner=(bash "$session" run)
else
    build=$work/native
    programs=(tests/core_tests tests/robustness/fault_tests tests/robustness/robustness_tests)
    cmake --preset core -S "$work/src" -B "$build" >/dev/null
    runner=()
fi
targets=()
for program in "${programs[@]}"; do targets+=("$(basename "$program" .exe)"); done

# A change that makes a test hang is noticed too: a time limit far above their run ends it, as a
# failure.
run_tests() {
    for program in "${programs[@]}"; do
        (cd "$work/logs" && timeout 120 "${runner[@]}" "$build/$program") || return 1
    done
}

cmake --build "$build" --parallel 2 --target "${targets[@]}" >/dev/null
run_tests >"$work/logs/unchanged.log" 2>&1 || {
    echo "the tests fail without any change: $work/logs/unchanged.log"
    exit 1
}

killed=0 survived=0 unbuilt=0
while IFS=$'\t' read -r number line change after; do
    perl tests/mutation/mutants.pl "$work/original" "$number" >"$work/src/$file"
    log=$work/logs/$number.log
    if ! cmake --build "$build" --parallel 2 --target "${targets[@]}" >"$log" 2>&1; then
        verdict="does not build" unbuilt=$((unbuilt + 1))
    elif run_tests >"$log" 2>&1; then
        verdict=SURVIVED survived=$((survived + 1))
    else
        verdict=killed killed=$((killed + 1))
    fi
    printf '%-14s %3s  line %-4s %-12s %s\n' "$verdict" "$number" "$line" "$change" "$after"
done < <(perl tests/mutation/mutants.pl "$work/original")
cp "$work/original" "$work/src/$file"
echo "$file: $killed killed, $survived survived, $unbuilt did not build; logs in $work/logs"
