#!/usr/bin/env bash
# A builder's build on another host: `bash scripts/release` run in a clean minimal Debian RELEASE made
# with debootstrap from the Debian mirror that this machine's apt sources name, as a normal user with
# the subordinate id range that Debian gives its users and no sudo, after root has installed only
# the host tools that the README names. Where the .buildinfo lists the same versions as this
# machine's, the .deb and the zip must have the same bytes as this machine's; otherwise the test
# prints the versions that differ. The Windows program must import only what Windows 2000 and XP
# export, and scripts/run's advice for a machine without a display must start the program.
# Usage: build_on_debian.sh RELEASE DIST   (DIST: this machine's dist/, made by scripts/release)
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 2 2
release=$1 dist=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
source=$(realpath "$here/../..")

. "$here/../debian_system.sh"
enter_own_namespace "$0" "$@"
make_debian_system "$release"

# The source as a builder gets it: a clone of the checkout, with the working tree's changes to
# tracked files, as scripts/release takes them.
git clone -q --no-hardlinks "$source" "$root/source"
. "$source/scripts/tracked_files.sh"
copy_tracked_files "$source" "$root/source"

# sbuild makes a user namespace, which the kernel refuses to a chrooted process: the system becomes
# the root of a mount namespace of its own instead (pivot_root), as a container's is, with the
# host's /sys, which sbuild mounts into its chroot.
as_builder() {
    local user=$1
    shift
    unshare --mount --propagation private bash -c '
        mount --rbind /sys "$1/sys" && mount --rbind "$1" "$1" && cd "$1" && mkdir -p .host && pivot_root . .host && umount --lazy /.host && rmdir /.host &&
        exec setpriv --reuid "$2" --regid "$2" --init-groups env -i HOME="$(getent passwd "$2" | cut -d: -f6)" \
            PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 bash -c "$3"' - "$root" "$user" "$*"
}

# The host tools, as the README names them for a builder who is not root.
install=$(grep -o 'apt-get install --no-install-recommends sbuild [a-z0-9 -]*' "$source/README.md" | head -n 1 || true)
[ -n "$install" ] || fail "the README names no apt-get install line for the release command's host tools"
in_system apt-get update -qq || fail "apt could not read $release's package lists from $mirror"
report=$(in_system $install -y 2>&1) || fail "$install: $report"
in_system useradd --create-home builder
grep -q "^builder:" "$root/etc/subuid" || fail "useradd gave the builder no subordinate id range"
in_system chown -R builder: /source

started=$SECONDS
log=$(mktemp)
as_builder builder 'cd /source && bash scripts/release' >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    rm -f "$log"
    fail "bash scripts/release failed as a normal user in a minimal Debian $release system"
}
grep -h '^Making the ' "$log" || true
rm -f "$log"
echo "scripts/release ran as a normal user in a minimal Debian $release system in $(seconds "$started")"

built=$root/source/dist
# What players download, of all that the record names.
sums() { record_sums "$1" | grep -E '\.(deb|zip)$'; }
record=$(echo "$built"/trulvane_*.buildinfo)
ours=$(echo "$dist"/trulvane_*.buildinfo)
[ -f "$record" ] || fail "scripts/release made no .buildinfo in dist/"
# Built by Debian 12, whatever the system that ran the script, with the compilers that serve every player.
grep -q '^ libc6-dev (= 2\.36-' "$record" || fail "not built with Debian 12's C library: $(grep libc6-dev "$record")"
for needed in g++-12 qt6-base-dev g++-mingw-w64-i686-win32 debhelper zip; do
    grep -q "^ $needed (= " "$record" || fail "the .buildinfo lists no $needed"
done
# Each artefact is the one that the .buildinfo names.
(cd "$built" && sums "$record" | sha256sum --check --quiet) || fail "an artefact is not the one its .buildinfo names"
[ "$(sums "$record" | wc -l)" -eq 3 ] || fail "the .buildinfo names not the .deb, the -dbgsym and the zip: $(sums "$record")"

different=$(diff <(record_versions "$ours") <(record_versions "$record") | grep '^[<>]' || true)
if [ -z "$different" ]; then
    diff <(sums "$ours") <(sums "$record") >&2 || fail "the same versions as this machine's gave other bytes"
    echo "the versions of this machine's .buildinfo, the same bytes: $(sums "$record" | tr '\n' ' ')"
else
    echo "versions that differ from this machine's .buildinfo (<: here, >: there), so the bytes may differ:"
    echo "$different"
    sums "$record"
fi

# The Windows program, as this machine's checks see it.
program=$(mktemp -d)
unzip -q "$(echo "$built"/Trulvane-*.zip)" Trulvane.exe -d "$program"
bash "$source/tests/pe/check_windows_2000.sh" "$program/Trulvane.exe" || fail "the Windows program built on Debian $release does not load on Windows 2000 and XP"
rm -rf "$program"

# A newcomer without a display: scripts/run's advice, run as it is written, starts the program.
advice=$(in_system bash -c 'mkdir -p /tmp/game && cd /source && bash scripts/run /tmp/game' 2>&1 >/dev/null) &&
    fail "scripts/run went on without a display"
command=$(sed -n 's/^  //p' <<<"$advice")
[ -n "$command" ] || fail "scripts/run gave no command to run without a display: $advice"
program=$root/source/build/run/app/trulvane
# The processes that run it (this namespace's own /proc).
processes() { for process in /proc/[0-9]*; do [ "$(readlink "$process/exe" 2>/dev/null)" != "$program" ] || echo "${process#/proc/}"; done; }
log=$(mktemp)
in_system bash -c "$command" >"$log" 2>&1 &
runner=$!
started=$SECONDS
until [ -n "$(processes)" ]; do
    kill -0 "$runner" 2>/dev/null || {
        tail -n 20 "$log" >&2
        fail "scripts/run's advice ended without starting the program: $command"
    }
    [ $((SECONDS - started)) -lt 900 ] || fail "scripts/run's advice did not start the program in 900 s: $command"
    sleep 1
done
sleep 2
[ -n "$(processes)" ] || {
    tail -n 20 "$log" >&2
    fail "the program that scripts/run's advice started ended at once"
}
echo "scripts/run's advice started the program in $(seconds "$started"): $command"
# shellcheck disable=SC2046 # one word per process
kill $(processes) 2>/dev/null || true
wait "$runner" || true
rm -f "$log"

echo "passed: built on Debian $release as a normal user, in $(seconds 0)"
