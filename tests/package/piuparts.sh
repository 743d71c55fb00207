#!/usr/bin/env bash
# The package installed and purged by Debian's piuparts in a minimal Debian made with debootstrap
# (from the mirror that this machine's apt sources name, its /usr merged as a new install has it):
# purged, it must leave nothing behind, changed or missing.
# - With one release, FROM: installed into it with apt and purged.
# - With two, FROM and TO, a player's upgrade (piuparts' distupgrade mode): FROM gets the package
#   with apt from a local archive holding dist/'s .deb and is upgraded to TO with apt-get
#   dist-upgrade; piuparts/post_distupgrade_trulvane then checks that the package is still
#   installed, its libraries and narrow face there, and a player's save through the window
#   (window_e2e.sh); then the package is purged and the system compared with one upgraded without
#   it.
# Needs root (skipped without) and the network.
# Usage: piuparts.sh DIST WINDOW_E2E CLOSE_WINDOW FROM [TO]   (DIST: dist/, made by scripts/release)
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 4 5
dist=$(realpath "$1") window_e2e=$(realpath "$2") close_window=$(realpath "$3") from=$4 to=${5:-}
here=$(realpath "$(dirname "$0")")

. "$here/../debian_system.sh"
enter_own_namespace "$0" "$@"
bash "$here/../../scripts/install-packages" piuparts

deb=$(echo "$dist"/trulvane_*_"$(dpkg --print-architecture)".deb)
[ -f "$deb" ] || fail "no .deb in $dist: scripts/release makes it"
mirror=$(debian_mirror)
[ -n "$mirror" ] || fail "no Debian mirror in apt's sources serves this machine's release"

# Not counted: debconf's folder for the templates that apt-extracttemplates takes out of packages
# before apt installs them, left behind empty, which no package owns.
options=(--distribution="$from" --mirror="$mirror main" --merged-usr --ignore=/var/cache/debconf/tmp.ci/)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
options+=(--tmpdir="$work")
if [ -z "$to" ]; then
    # The package is in no archive to upgrade from.
    options+=(--no-upgrade-test)
    what="installed on Debian $from and purged"
else
    # The local archive and the end-to-end test's files, seen at the same paths inside piuparts'
    # chroot, where the hook finds the latter through the environment.
    mkdir "$work/archive" "$work/scripts" "$work/e2e"
    cp "$deb" "$work/archive/"
    (cd "$work/archive" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
    cp "$here/piuparts/post_distupgrade_trulvane" "$work/scripts/"
    # The end-to-end test's files at their places in the tree, where it finds the scripts' library.
    mkdir -p "$work/e2e/tests/e2e/linux" "$work/e2e/scripts"
    cp "$window_e2e" "$(dirname "$window_e2e")/xvfb.sh" "$close_window" "$work/e2e/tests/e2e/linux/"
    cp "$here/../../scripts/lib.sh" "$work/e2e/scripts/"
    chmod -R a+rX "$work"
    export TRULVANE_E2E=$work/e2e/tests/e2e/linux
    options+=(--distribution="$to" --extra-repo="deb [trusted=yes] file://$work/archive ./"
        --bindmount="$work/archive" --bindmount="$work/e2e" --scriptsdir="$work/scripts")
    what="installed on Debian $from, upgraded to $to, still used by a player, and purged"
fi

log=$PWD/piuparts-$from${to:+-$to}.log
echo "piuparts: the package $what (its log: $log)"
started=$SECONDS
piuparts "${options[@]}" "$deb" >"$log" 2>&1 || {
    grep -E 'ERROR: FAIL|^ *FAIL:' -A3 "$log" >&2 || true
    tail -n 30 "$log" >&2
    fail "piuparts: the package could not be $what without a trace (its log: $log)"
}
grep -E 'INFO: PASS:' "$log" || true
echo "passed: $what, nothing left behind, in $((SECONDS - started)) s"
