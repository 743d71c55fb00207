#!/usr/bin/env bash
# The Windows program's window under another Debian release's Wine: a clean minimal Debian RELEASE
# made with debootstrap from the Debian mirror that this machine's apt sources name, with that
# release's Wine (its 64-bit loader and fonts) and Xvfb, and the x86_64 programs copied in. The
# same session script as the tests here runs the window driver's whole table, each scenario in the
# prefix it needs.
# Usage: wine_on_debian.sh RELEASE WIN64_BUILD
set -euo pipefail
release=$1 build=$(realpath "$2")
here=$(realpath "$(dirname "$0")")

fail() { echo "FAIL: $*" >&2; exit 1; }

for program in app/trulvane.exe tests/wine/window_driver.exe; do
    [ -f "$build/$program" ] || fail "no $build/$program: build the x86_64 programs first"
done

. "$here/../package/debian_system.sh"
enter_own_namespace "$0" "$@"
make_debian_system "$release"

started=$SECONDS
in_system apt-get update -qq || fail "apt could not read $release's package lists from $mirror"
report=$(in_system apt-get install -y --no-install-recommends wine64 fonts-wine xvfb 2>&1) ||
    fail "apt did not install Wine and Xvfb: $report"
echo "$(in_system /usr/lib/wine/wine64 --version) installed in $(seconds "$started")"

tests=/opt/wine-tests
mkdir -p "$root$tests"
cp "$build/app/trulvane.exe" "$build/tests/wine/window_driver.exe" "$here/wine_session.sh" "$here/wine_prefix.sh" \
    "$root$tests/"
# X display numbers are shared with this machine (their sockets are abstract ones), where the Wine
# tests use :81 to :85 at the same time.
session() {
    in_system HOME=/root WINE64=/usr/lib/wine/wine64 WINE_TEST_HOME=$tests/home WINE_TEST_DISPLAYS="91 92 93 94 95" \
        bash "$tests/wine_session.sh" "$@"
}

started=$SECONDS
session start || { tail -n 20 "$root$tests/home/session.log" >&2; fail "Wine could not be made ready"; }
echo "prefixes made in $(seconds "$started")"

# Each part of the table in the prefix it needs; all are run, whatever one of them shows.
started=$SECONDS
failed=()
# Usage: drive WHAT [PREFIX_OPTION] -- [SCENARIO]...
drive() {
    local what=$1 options=()
    shift
    while [ "$1" != -- ]; do options+=("$1"); shift; done
    shift
    echo "== $what"
    session run "${options[@]}" "$tests/window_driver.exe" "$tests/trulvane.exe" "$@" || failed+=("$what")
}
drive "the scenarios run by default" --
drive "the screen at 144 dpi" --at-144-dpi -- "screen at 144 dpi"
drive "the folder browser" --without-item-dialog -- "folder browser cancelled" "folder browser picked"
session stop
echo "scenarios run in $(seconds "$started")"

if [ ${#failed[@]} -gt 0 ]; then
    list=$(printf '%s; ' "${failed[@]}")
    fail "under Debian $release's Wine, these failed: ${list%; }"
fi
echo "passed: the window driver's whole table under Debian $release's Wine, in $SECONDS s"
