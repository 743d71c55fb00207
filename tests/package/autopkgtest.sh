#!/usr/bin/env bash
# The installed package's own tests (debian/tests) run by Debian's autopkgtest on dist/'s upload, in
# a clean testbed of Debian RELEASE: autopkgtest's unshare testbed, unpacked afresh from the chroot
# tarball of that release (scripts/release's own for Debian 12, made here for 13 where missing or
# a week old) and brought up to date; the tests install the package with apt and run as a normal
# user. Root, or a user with a subordinate id range, can run it; the testbed needs the network for
# the package's Depends.
# Usage: autopkgtest.sh RELEASE DIST   (DIST: dist/, made by scripts/release)
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 2 2
release=$1 dist=$(realpath "$2")
checkout=$(realpath "$(dirname "$0")/../..")

# The testbed is a user namespace mapped onto the caller's subordinate ids, as sbuild's.
if ! unshare --map-auto --map-root-user true 2>/dev/null; then
    echo "skipped: autopkgtest's unshare testbed needs root or a subordinate id range (/etc/subuid, /etc/subgid)"
    exit 77
fi
. "$checkout/scripts/debian_archives.sh"
changes=$(echo "$dist"/trulvane_*.changes)
[ -f "$changes" ] || fail "no .changes in $dist: scripts/release makes it"
chroot_tarball "$release" || fail "no Debian $release testbed"

# autopkgtest writes into an output folder of its own, which must not exist yet.
output=$PWD/autopkgtest-$release
rm -rf "$output"
status=0
autopkgtest --apt-upgrade --output-dir="$output" "$changes" -- unshare --release "$release" --tarball "$tarball" \
    >"$output.log" 2>&1 || status=$?
# Its summary, one line a test; the log of a failure.
cat "$output/summary" 2>/dev/null || true
if [ "$status" -ne 0 ]; then
    tail -n 60 "$output.log" >&2
    fail "autopkgtest on Debian $release ended with status $status (its log: $output.log)"
fi
echo "passed: debian/tests on Debian $release"
