# shellcheck shell=bash
# Sourced by the tests that work in a clean minimal Debian system made with debootstrap, from
# inside a mount and process namespace of their own (unshare), as root. Uses fail() (scripts/lib.sh).

# Runs the calling script again as root (through sudo without a password, where it is not root),
# in a mount and process namespace of its own: the system lives on a tmpfs there, and whatever
# ends the script, even a kill that no trap sees, the kernel then unmounts it and ends what ran in
# it. Without root it skips the test (exit status 77). Returns only inside the namespace.
# Usage: enter_own_namespace "$0" "$@"
enter_own_namespace() {
    local script=$1
    shift
    if [ "$(id -u)" -ne 0 ]; then
        if sudo -n true 2>/dev/null; then exec sudo -n bash "$script" "$@"; fi
        echo "skipped: making a Debian system or chroot and entering it needs root (or sudo without a password)"
        exit 77
    fi
    if [ -z "${debian_system_namespace:-}" ]; then
        debian_system_namespace=1 exec unshare --mount --pid --fork --mount-proc --kill-child --propagation private bash "$script" "$@"
    fi
}

. "$(dirname "${BASH_SOURCE[0]}")/../scripts/debian_archives.sh"

root=""
cleanup() {
    # Deepest mounts first; lazily if a process still holds one.
    if [ -n "$root" ]; then
        umount --recursive "$root" 2>/dev/null || umount --recursive --lazy "$root" || true
        rmdir "$root"
    fi
}

# Runs a command in the system as root, in a clean environment.
in_system() {
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
seconds() { echo $((SECONDS - $1)) s; }

# Makes a minimal Debian RELEASE on a tmpfs at $root, from the mirror at $mirror, with its own
# suites (updates and security too, as a player's system has them), /proc, /dev/pts and /dev/shm;
# it is gone when the script ends.
# Usage: make_debian_system RELEASE
make_debian_system() {
    local release=$1 started=$SECONDS
    trap cleanup EXIT
    root=$(mktemp -d)
    mount -t tmpfs -o mode=755 tmpfs "$root"
    bootstrap_debian "$release" "$root" || fail "no minimal Debian $release system could be made"
    # shellcheck disable=SC2154 # set by bootstrap_debian (scripts/debian_archives.sh)
    echo "$release made from $mirror in $(seconds "$started")"
    mount_system_files
}

# /proc, a /dev/pts of its own and a /dev/shm in the system at $root.
mount_system_files() {
    mount -t proc proc "$root/proc"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
    mount -t tmpfs tmpfs "$root/dev/shm"
}

# Reads Debian's build records (.buildinfo, .changes).
# record_sums RECORD: each file's sha256 as sha256sum --check reads it, "SUM  NAME" a line.
# record_versions RECORD: each package of Installed-Build-Depends as "NAME=VERSION", as apt takes it.
record_sums() { sed -n '/^Checksums-Sha256:/,/^[^ ]/s/^ \([0-9a-f]\{64\}\) [0-9]* \(.*\)$/\1  \2/p' "$1"; }
record_versions() { sed -n '/^Installed-Build-Depends:/,/^[^ ]/{s/^ \([^ ]*\) (= \([^)]*\)),\?$/\1=\2/p}' "$1"; }
