#!/usr/bin/env bash
# A rebuilder's check of dist/'s .buildinfo: its source package, built again by sbuild in a fresh
# Debian 12 chroot that mmdebstrap makes with exactly the versions that the record's
# Installed-Build-Depends lists, in the record's build path and with its DEB_BUILD_OPTIONS, must give
# the .debs and the zip whose sums the record lists. (Debian's debrebuild takes those versions from
# the snapshot archive, which this machine cannot reach.) Where the archive in apt's sources no
# longer has a version that the record lists, the test names them and skips (exit status 77): no
# rebuild is then possible here, and that is no fault of the build.
# Usage: rebuild.sh DIST   (DIST: dist/, made by scripts/release)
set -euo pipefail
dist=$(realpath "$1")
here=$(realpath "$(dirname "$0")")
checkout=$(realpath "$here/../..")

fail() { echo "FAIL: $*" >&2; exit 1; }

# Root, in a namespace of its own, so that mmdebstrap's mounts and the chroots go with it.
. "$checkout/tests/package/debian_system.sh"
enter_own_namespace "$0" "$@"
bash "$checkout/scripts/install-packages" sbuild mmdebstrap uidmap diffoscope-minimal

architecture=$(dpkg --print-architecture)
buildinfo=$(echo "$dist"/trulvane_*_"$architecture".buildinfo)
dsc=$(echo "$dist"/trulvane_*.dsc)
[ -f "$buildinfo" ] && [ -f "$dsc" ] || fail "no .buildinfo and source package in $dist: scripts/release makes them"
[ "$(sed -n 's/^Build-Architecture: //p' "$buildinfo")" = "$architecture" ] ||
    fail "$buildinfo was built on $(sed -n 's/^Build-Architecture: //p' "$buildinfo"), not on this $architecture"
build_path=$(sed -n 's/^Build-Path: //p' "$buildinfo")
[ -n "$build_path" ] || fail "$buildinfo names no Build-Path to build in"
options=$(sed -n 's/^ DEB_BUILD_OPTIONS="\(.*\)"$/\1/p' "$buildinfo")
log=$PWD/rebuild.log

# The record's sums of what it was made from (the .dsc) and of what it made.
record_sums "$buildinfo" | grep -q "  $(basename "$dsc")$" || fail "$buildinfo names no $(basename "$dsc")"
(cd "$dist" && record_sums "$buildinfo" | grep "  $(basename "$dsc")$" | sha256sum --check --quiet) ||
    fail "$dsc is not the source package that $buildinfo was built from"

# Everything on a tmpfs of this namespace's own: gone when the test ends, however it ends.
root=$(mktemp -d)
mount -t tmpfs -o mode=755 tmpfs "$root"
trap 'cd / && umount --recursive --lazy "$root" && rmdir "$root"' EXIT
mkdir "$root/out"
record_versions "$buildinfo" >"$root/versions"
[ -s "$root/versions" ] || fail "$buildinfo lists no Installed-Build-Depends"

# The chroot: Debian 12's buildd system, as scripts/release's, then the record's versions. Those
# that the archive has not are written to $root/missing and nothing is installed.
sources=$(debian_sources bookworm)
[ -n "$sources" ] || fail "no Debian archive in this host's apt sources to make the Debian 12 chroot from"
mapfile -t suites <<<"$sources"
missing=$root/missing
cat >"$root/exact-versions" <<HOOK
#!/bin/bash
set -e
chroot "\$1" apt-cache madison \$(cut -d= -f1 "$root/versions") | awk -F'|' '{ gsub(/ /, ""); print \$1 "=" \$2 }' |
    sort -u | comm -23 <(sort "$root/versions") - >"$missing"
[ ! -s "$missing" ] || exit 1
chroot "\$1" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends --allow-downgrades \$(cat "$root/versions")
HOOK
chmod +x "$root/exact-versions"
echo "Making a fresh Debian 12 chroot with the versions that $(basename "$buildinfo") lists (its log: $log)"
if ! mmdebstrap --variant=buildd --customize-hook="$root/exact-versions" \
    bookworm "$root/chroot.tar" "${suites[@]}" >"$log" 2>&1; then
    if [ -s "$missing" ]; then
        echo "skipped: the archive no longer has these versions that $(basename "$buildinfo") lists, so no rebuild with them is possible here (scripts/release makes dist/ anew with the archive's versions):"
        sed 's/=/ /' "$missing"
        exit 77
    fi
    tail -n 30 "$log" >&2
    fail "mmdebstrap could not make the chroot with the record's versions (its log: $log)"
fi

# sbuild installs the build-dependencies, which the record's versions already satisfy, and upgrades
# nothing.
echo "Building $(basename "$dsc") again with sbuild in $build_path"
(cd "$root/out" && env DEB_BUILD_OPTIONS="$options" sbuild --chroot-mode=unshare --dist=bookworm \
    --chroot="$root/chroot.tar" --build-path="$build_path" --no-apt-upgrade --no-apt-distupgrade \
    --no-run-lintian --no-run-piuparts --no-run-autopkgtest --nolog "$dsc") >>"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    fail "sbuild could not build $(basename "$dsc") again (its log: $log)"
}
rebuilt=$(echo "$root/out"/trulvane_*_"$architecture".buildinfo)
different=$(diff <(record_versions "$buildinfo") <(record_versions "$rebuilt") | grep '^[<>]' || true)
[ -z "$different" ] || fail "the rebuild had other versions than the record (<: the record's, >: the rebuild's):
$different"

# The rebuild's artefacts against the record's sums; diffoscope's account of each that differs
# from dist/'s, cut at 2,000 lines.
record_sums "$buildinfo" | grep -v '\.dsc$' >"$root/sums"
if ! (cd "$root/out" && sha256sum --check "$root/sums"); then
    for file in $(cd "$root/out" && sha256sum --check --quiet "$root/sums" 2>/dev/null | sed -n 's/: FAILED.*//p'); do
        if cmp -s "$dist/$file" "$root/out/$file"; then
            echo "$file: the same bytes as $dist/$file, whose sum is not the one that the record lists"
        else
            diffoscope --no-progress "$dist/$file" "$root/out/$file" |
                awk 'NR <= 2000; END { if (NR > 2000) print "(" NR - 2000 " more lines not shown)" }' || true
        fi
    done
    fail "the rebuild gave other bytes than $(basename "$buildinfo") lists (diffoscope's account above, against $dist)"
fi
echo "passed: rebuilt with the versions that $(basename "$buildinfo") lists, the same bytes as it names"
