#!/usr/bin/env bash
# A player's system upgraded from Debian 12 to 13 with the package installed, by Debian's piuparts
# in its distupgrade mode: a minimal Debian 12 (debootstrap, from the mirror that this machine's
# apt sources name, its /usr merged as a new install of 12 has it) gets the package with apt from a
# local archive holding dist/'s .deb, is upgraded to Debian 13 with apt-get dist-upgrade, checked
# (piuparts/post_distupgrade_trulvane: still installed, its libraries and narrow face there, a
# player's save through the window), then the package is purged and the system compared with one
# upgraded without it: nothing may be left, changed or missing. Needs root (skipped without) and
# the network.
# Usage: upgrade.sh DIST WINDOW_E2E CLOSE_WINDOW   (DIST: dist/, made by scripts/release)
set -euo pipefail
dist=$(realpath "$1") window_e2e=$(realpath "$2") close_window=$(realpath "$3")
here=$(realpath "$(dirname "$0")")

fail() { echo "FAIL: $*" >&2; exit 1; }

. "$here/debian_system.sh"
enter_own_namespace "$0" "$@"
bash "$here/../../scripts/install-packages" piuparts

deb=$(echo "$dist"/trulvane_*_"$(dpkg --print-architecture)".deb)
[ -f "$deb" ] || fail "no .deb in $dist: scripts/release makes it"
mirror=$(debian_mirror)
[ -n "$mirror" ] || fail "no Debian mirror in apt's sources serves this machine's release"

# The local archive and the end-to-end test's files, seen at the same paths inside piuparts'
# chroot, where the hook finds the latter through the environment.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/archive" "$work/scripts" "$work/e2e"
cp "$deb" "$work/archive/"
(cd "$work/archive" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null)
cp "$here/piuparts/post_distupgrade_trulvane" "$work/scripts/"
cp "$window_e2e" "$(dirname "$window_e2e")/xvfb.sh" "$close_window" "$work/e2e/"
chmod -R a+rX "$work"
export TRULVANE_E2E=$work/e2e

# Not counted: debconf's folder for the templates that apt-extracttemplates takes out of packages
# before apt installs them, left behind empty, which no package owns.
log=$PWD/upgrade.log
echo "piuparts: Debian 12 with the package, upgraded to 13, purged (its log: $log)"
started=$SECONDS
piuparts --distribution=bookworm --distribution=trixie --mirror="$mirror main" --merged-usr \
    --extra-repo="deb [trusted=yes] file://$work/archive ./" --bindmount="$work/archive" --bindmount="$work/e2e" \
    --scriptsdir="$work/scripts" --tmpdir="$work" --ignore=/var/cache/debconf/tmp.ci/ "$deb" >"$log" 2>&1 || {
    grep -E '^[0-9:]+ (FAIL|ERROR)|FAIL:' "$log" >&2 || true
    tail -n 40 "$log" >&2
    fail "piuparts: the upgrade from Debian 12 to 13 with the package installed failed (its log: $log)"
}
grep -E 'Upgrading .* to trixie|PASS:' "$log" || true
echo "passed: installed on Debian 12, upgraded to 13, still used by a player, purged without a trace, in $((SECONDS - started)) s"
