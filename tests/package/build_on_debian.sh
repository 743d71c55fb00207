#!/usr/bin/env bash
# A rebuilder's build: `bash scripts/package` run in a clean minimal Debian RELEASE made with
# debootstrap from the Debian mirror that this machine's apt sources name, with nothing installed
# by hand, since the script installs all that it uses. Its build-info record must name the
# compilers, the C and C++ library headers, Qt and its tools with their versions and the package's
# sha256. Where it lists the same versions as this machine's record, the package must have the
# same bytes as this machine's; otherwise it prints the versions that differ.
# Usage: build_on_debian.sh RELEASE RECORD   (RECORD: this machine's dist/trulvane_*.buildinfo)
set -euo pipefail
release=$1 record=$(realpath "$2")
source=$(realpath "$(dirname "$0")/../..")

fail() { echo "FAIL: $*" >&2; exit 1; }

. "$(dirname "$0")/debian_system.sh"
enter_own_namespace "$0" "$@"
make_debian_system "$release"

# The source as a rebuilder gets it: without the checkout's builds, dist/ and git folder.
mkdir "$root/source"
tar -C "$source" --exclude=./.git --exclude='./build*' --exclude=./dist -cf - . | tar -C "$root/source" -xf -
started=$SECONDS
log=$(mktemp)
in_system bash -c 'cd /source && bash scripts/package' >"$log" 2>&1 || {
    tail -n 30 "$log" >&2; rm -f "$log"
    fail "bash scripts/package failed in a minimal Debian $release system"
}
rm -f "$log"
echo "built in a minimal Debian $release system in $(seconds "$started")"

# The record beside the package: its checksum, and the packages a rebuilder needs.
built=$(echo "$root"/source/dist/trulvane_*.buildinfo)
[ -f "$built" ] || fail "no build-info record beside the package in dist/"
package=${built%.buildinfo}.deb
checksum=$(sha256sum <"$package" | cut -d' ' -f1)
grep -qx " $checksum $(stat -c %s "$package") $(basename "$package")" "$built" ||
    fail "the record does not give the package's sha256 $checksum: $(cat "$built")"
depends() { sed -n '/^Installed-Build-Depends:/,/^[^ ]/{s/^ \([^ ]*\) (= \([^)]*\)),\?$/\1 \2/p}' "$1"; }
listed=$(depends "$built")
for needed in g++-12 libc6-dev libstdc++-12-dev binutils qt6-base-dev qt6-base-dev-tools libqt6widgets6 cmake dpkg-dev \
    help2man file; do
    grep -q "^$needed " <<<"$listed" || fail "the record lists no $needed: $(cat "$built")"
done
echo "the record lists $(wc -l <<<"$listed") packages, among them $(grep -E '^(g\+\+-12|libc6-dev|qt6-base-dev) ' <<<"$listed" | paste -sd, -)"

# The same versions give the same bytes: where each package that the minimal system's record lists
# is on this machine's with the same version (this machine's may list more, such as linker plugins
# that its other tools bring), the two packages are the same.
ours=$(sed -n 's/^ \([0-9a-f]\{64\}\) .*\.deb$/\1/p' "$record")
different=$(LC_ALL=C comm -13 <(depends "$record" | LC_ALL=C sort) <(LC_ALL=C sort <<<"$listed"))
if [ -z "$different" ]; then
    [ "$checksum" = "$ours" ] || fail "the same versions as this machine's gave another package: $checksum, here $ours"
    echo "passed: built with nothing installed by hand, with the versions of this machine's record, into the same package $checksum"
else
    echo "versions in the minimal system that this machine's record does not list, so the bytes may differ:"
    echo "$different"
    echo "passed: built with nothing installed by hand, package $checksum (here $ours)"
fi
