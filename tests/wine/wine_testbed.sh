#!/usr/bin/env bash
# The 32-bit Windows programs under 32-bit Wine, as players run the release's Trulvane.exe: in a
# testbed of the tests' own, a minimal Debian RELEASE with the i386 architecture and its wine32
# (so that this machine's dpkg gains no architecture), made once a week with mmdebstrap and used
# through an overlay that each run throws away.
#   bookworm: Debian 12's Wine 8 in a 32-bit prefix, as on a 32-bit Windows such as XP;
#   trixie: Debian 13's Wine 10 in a 64-bit prefix, the program under WoW64, as Proton runs a
#   32-bit game.
# PART is core (the core tests and the fault at every step) or window (the form's icons and font,
# the message boxes' icons and the window driver's whole table, each scenario in the prefix it
# needs). The window's program is PROGRAM, or RELEASE_PROGRAM (unpacked from the release zip)
# where TRULVANE_WINDOWS_PROGRAM is "release", as the test command sets it. Needs root and a kernel
# that runs 32-bit code; without either it is skipped (exit status 77), saying why.
# Usage: wine_testbed.sh RELEASE PART TEST_PROGRAMS PROGRAM [RELEASE_PROGRAM]
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 4 5
release=$1 part=$2 test_programs=$(realpath "$3") program=$(realpath "$4")
here=$(realpath "$(dirname "$0")")

case $release in
bookworm) packages=(wine32 fonts-wine xvfb) loader=/usr/lib/wine/wine prefix_kind=32-bit runs="without WoW64" ;;
trixie) packages=(wine64 wine32:i386 fonts-wine xvfb) loader=/usr/lib/wine/wine64 prefix_kind=64-bit runs="under WoW64" ;;
*) fail "no Wine testbed is made for $release" ;;
esac
case $part in
core) executables=(core_tests_windows.exe fault_tests_windows.exe) ;;
window) executables=(form_tests_windows.exe window_driver.exe) ;;
*) fail "no part named $part: core or window" ;;
esac
if [ "${TRULVANE_WINDOWS_PROGRAM:-build}" = release ]; then
    [ -n "${5:-}" ] || fail "TRULVANE_WINDOWS_PROGRAM=release, but no release program is given"
    program=$(realpath "$5")
fi
for file in "${executables[@]/#/$test_programs/}" "$program"; do
    [ -f "$file" ] || fail "no $file: build the 32-bit Windows programs first"
done

. "$here/../debian_system.sh"
enter_own_namespace "$0" "$@"

# The testbed, made anew when missing or a week old, under a lock: made by one run at a time and
# never renewed while another uses it.
testbed=${XDG_CACHE_HOME:-$HOME/.cache}/trulvane/wine-testbed-$release
mkdir -p "$(dirname "$testbed")"
exec 9>"$testbed.lock"
flock 9
if [ -z "$(find "$testbed" -maxdepth 0 -mtime -7 2>/dev/null)" ]; then
    started=$SECONDS
    mapfile -t suites < <(debian_sources "$release")
    [ ${#suites[@]} -gt 0 ] || fail "no Debian archive in this host's apt sources to make the $release testbed from"
    rm -rf "$testbed" "$testbed.partial"
    mmdebstrap --variant=apt --architectures=amd64,i386 --include="$(
        IFS=,
        echo "${packages[*]}"
    )" --quiet \
        "$release" "$testbed.partial" "${suites[@]}" || fail "mmdebstrap could not make the $release testbed"
    mv "$testbed.partial" "$testbed"
    echo "the $release testbed made in $(seconds "$started")"
fi
flock --shared 9

# Each run writes to a tmpfs over the testbed, gone with this namespace.
run_folder=$(mktemp -d)
trap 'umount --recursive --lazy "$run_folder"; rmdir "$run_folder"' EXIT
mount -t tmpfs -o mode=755 tmpfs "$run_folder"
mkdir "$run_folder/changes" "$run_folder/work" "$run_folder/system"
mount -t overlay overlay -o "lowerdir=$testbed,upperdir=$run_folder/changes,workdir=$run_folder/work" "$run_folder/system"
root=$run_folder/system
mount_system_files

# Wine's 32-bit loader (wine64 hands a 32-bit program to it) runs only where the kernel runs 32-bit
# code.
report=$(in_system /usr/lib/wine/wine --version 2>&1) || {
    grep -q 'Exec format error' <<<"$report" || fail "$release's 32-bit Wine does not start: $report"
    echo "skipped: this machine's kernel runs no 32-bit code, so 32-bit Wine cannot start ($report)"
    exit 77
}
version=$(in_system "$loader" --version)

tests=/opt/wine-tests
mkdir -p "$root$tests"
cp "${executables[@]/#/$test_programs/}" "$root$tests/"
# The session's scripts where they are in the source tree to the scripts' library they source.
mkdir -p "$root$tests/tests/wine" "$root$tests/scripts"
cp "$here/wine_session.sh" "$here/wine_prefix.sh" "$root$tests/tests/wine/"
cp "$here/../../scripts/lib.sh" "$root$tests/scripts/"
cp "$program" "$root$tests/trulvane.exe"
echo "$version, a $prefix_kind prefix; the program: $program"

# X display numbers are shared with this machine and the other testbeds (their sockets are
# abstract ones), where other Wine tests run at the same time.
case $release-$part in
bookworm-core) displays="91 92" ;;
bookworm-window) displays="93 94" ;;
trixie-core) displays="95 96" ;;
trixie-window) displays="97 98" ;;
esac
session() {
    in_system HOME=/root WINE="$loader" WINE_TEST_HOME=$tests/home WINE_TEST_DISPLAYS="$displays" \
        bash "$tests/tests/wine/wine_session.sh" "$@"
}

copies=()
[ "$part" = window ] || copies=(--without-copies)
session start "${copies[@]}" || {
    tail -n 20 "$root$tests/home/session.log" >&2
    fail "Wine could not be made ready"
}
[ -d "$root$tests/home/prefix/drive_c/windows/syswow64" ] && made=64-bit || made=32-bit
[ "$made" = "$prefix_kind" ] || fail "Wine made a $made prefix, not a $prefix_kind one"

# Each program in the prefix it needs; all are run, whatever one of them shows.
failed=()
# Usage: run WHAT [PREFIX_OPTION] -- PROGRAM [ARGUMENT]...
run() {
    local what=$1 options=()
    shift
    while [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    echo "== $what"
    session run "${options[@]}" "$tests/$1" "${@:2}" | tee "$root$tests/output" || failed+=("$what")
    mapfile -t -O ${#failed[@]} failed < <(sed -n 's/^\[  FAILED  \] \([A-Za-z0-9]*\.[a-z0-9_]*\) (.*/\1/p' "$root$tests/output")
}
started=$SECONDS
if [ "$part" = core ]; then
    run "the core tests" -- core_tests_windows.exe
    run "a fault at every step" -- fault_tests_windows.exe
else
    run "the form's icons and font, the boxes' icons" -- form_tests_windows.exe
    # The driver's suites, each in the prefix it needs; GoogleTest names each scenario that failed.
    run "the scenarios (Window)" -- window_driver.exe --gtest_filter='Window.*' "$tests/trulvane.exe"
    grep -q "^the program runs $runs" "$root$tests/output" || failed+=("the program running $runs")
    run "the screen at 144 dpi (At144Dpi)" --at-144-dpi -- window_driver.exe --gtest_filter='At144Dpi.*' \
        "$tests/trulvane.exe"
    run "the folder browser (WithoutItemDialog)" --without-item-dialog -- window_driver.exe \
        --gtest_filter='WithoutItemDialog.*' "$tests/trulvane.exe"
fi
session stop
echo "run in $(seconds "$started")"

if [ ${#failed[@]} -gt 0 ]; then
    list=$(printf '%s; ' "${failed[@]}")
    fail "under Debian $release's Wine, these failed: ${list%; }"
fi
echo "passed: the $part part under $version in a $prefix_kind prefix, in $SECONDS s"
