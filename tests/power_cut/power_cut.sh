#!/usr/bin/env bash
# A power cut at every moment of a save. The list is made on a fresh file system; a virtual machine
# on Debian's kernel runs the saver on it while qemu logs every write and flush to its disk; then
# every state that a power cut could have left the disk in is built from the log and mounted here,
# so that this kernel recovers it as after a real power cut. In each, "patch" must be one of the
# complete lists, byte for byte.
# Usage: power_cut.sh SCENARIO FS GUEST_FOLDER SAVES REPLAY
#   saves            the tool's save: every state must hold a complete list
#   unflushed-saves  a save that does not flush the new list: some state must hold a torn one
#   in-place         a hand-made log that writes a list in place: some state must hold a torn one
#   FS: ext4, xfs or btrfs; GUEST_FOLDER: what guest.sh made; SAVES: the host's power_cut_saves;
#   REPLAY: power_cut_replay
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 5 5
scenario=$1 fs=$2 guest=$3 saves=$4 replay=$5

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the states are mounted through loop devices, which needs root"
    exit 77
fi

fail_heading="FAIL: $fs"

work=$(mktemp -d "${TMPDIR:-/dev/shm}/power-cut.XXXXXX")
cleanup() {
    mountpoint -q "$work/mnt" && umount "$work/mnt"
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/mnt"

mount_image() {
    case $fs in
    xfs) mount -o loop,nouuid "$1" "$work/mnt" ;;
    *) mount -o loop "$1" "$work/mnt" ;;
    esac
}
unmount_image() {
    umount "$work/mnt"
    # Every state has the same file system id: btrfs must forget the last one's device.
    if [ "$fs" = btrfs ]; then btrfs device scan --forget >/dev/null 2>&1 || true; fi
}

# The disk as it is before the saves: a fresh file system holding the first list, all of it on
# the disk (unmounting flushes it).
truncate -s 320M "$work/disk.img"
case $fs in
ext4) mkfs.ext4 -q -F "$work/disk.img" ;;
xfs) mkfs.xfs -q -f "$work/disk.img" ;;
btrfs) mkfs.btrfs -q -f "$work/disk.img" >/dev/null ;;
*) fail "unknown file system" ;;
esac
mount_image "$work/disk.img"
"$saves" prepare "$work/mnt"
unmount_image
cp --sparse=always "$work/disk.img" "$work/base.img"

# The complete lists, made by the same saves here: the first one and each save's.
mkdir "$work/lists"
"$saves" expected "$work/lists" >/dev/null

# KVM where the processor has hardware virtualization; a /dev/kvm without it (a software-only
# KVM, as some virtual machines offer) starts the machine but does not run these kernels.
accelerator=tcg
if [ -w /dev/kvm ] && grep -qw -e vmx -e svm /proc/cpuinfo; then accelerator=kvm; fi

run_machine() {
    local saver=$1
    truncate -s 4G "$work/log.img"
    # The disk's write cache is on, as on a real disk, so that the machine's kernel sends flushes.
    timeout 900 qemu-system-x86_64 -accel "$accelerator" -m 512 -smp 1 -nographic -no-reboot -nic none \
        -kernel "$guest/vmlinuz" -initrd "$guest/initramfs.cpio.gz" \
        -append "console=ttyS0 panic=-1 quiet fs=$fs saver=$saver" \
        -blockdev driver=file,node-name=disk,filename="$work/disk.img" \
        -blockdev driver=file,node-name=log,filename="$work/log.img" \
        -blockdev driver=blklogwrites,node-name=logged,file=disk,log=log \
        -device virtio-blk-pci,drive=logged,write-cache=on >"$work/console.log" 2>&1 </dev/null ||
        {
            cat "$work/console.log"
            fail "the virtual machine did not end by itself"
        }
    grep -q '^saver exited with 0' "$work/console.log" || {
        cat "$work/console.log"
        fail "the saves did not run"
    }
}

case $scenario in
saves) run_machine power_cut_saves ;;
unflushed-saves) run_machine power_cut_saves_unflushed ;;
in-place)
    # The first list with its lines in reverse order: the same length, other bytes in every sector.
    # Only these two lists are complete here.
    rm "$work"/lists/list-[1-9]*
    tac "$work/lists/list-0" | tr -d '\n' | sed 's/\r/\r\n/g' >"$work/lists/list-reversed"
    "$replay" in-place "$work/base.img" "$work/lists/list-0" "$work/lists/list-reversed" "$work/log.img"
    ;;
*) fail "unknown scenario $scenario" ;;
esac

lists=("$work"/lists/list-*)
declare -A held=()
states=0 torn=0
# Names a state that does not hold a complete list; the first few in full, the rest counted.
report() {
    local later
    read -r -a later <<<"$2"
    torn=$((torn + 1))
    [ "$torn" -le 10 ] || return 0
    echo "$fs: state $states (the log's first $1 requests, then ${#later[@]} later writes${2:+: ${later[*]:0:8}}$([ ${#later[@]} -gt 8 ] && echo ' ...')): $3"
}
last=""
while read -r durable pending; do
    states=$((states + 1))
    last=""
    # A file of its own for each state: mount would reuse a loop device still attached to a file of
    # the same name (its detach after the last unmount may lag), and read that one's cached blocks.
    image=$work/state-$states.img
    cp --sparse=always "$work/base.img" "$image"
    # shellcheck disable=SC2086 # the pending writes are a list of numbers
    "$replay" apply "$work/log.img" "$image" "$durable" $pending
    if ! mount_image "$image" 2>"$work/mount.log"; then
        report "$durable" "$pending" "the file system does not mount: $(cat "$work/mount.log")"
        rm "$image"
        continue
    fi
    found=""
    if [ -f "$work/mnt/patch" ]; then
        for list in "${lists[@]}"; do
            if cmp -s "$work/mnt/patch" "$list"; then
                found=${list##*/}
                break
            fi
        done
    fi
    last=$found
    if [ -n "$found" ]; then
        held[$found]=$((${held[$found]:-0} + 1))
    elif [ -f "$work/mnt/patch" ]; then
        report "$durable" "$pending" "patch is $(stat -c %s "$work/mnt/patch") bytes, not one of the complete lists"
    else
        report "$durable" "$pending" "there is no patch"
    fi
    unmount_image
    rm "$image"
done < <("$replay" states "$work/log.img")
[ "$torn" -le 10 ] || echo "$fs: and $((torn - 10)) more states like these"

summary="$fs, $scenario: $("$replay" summary "$work/log.img"), $states power-cut states:"
for list in "${lists[@]}"; do summary+=" ${list##*/} in ${held[${list##*/}]:-0},"; done
echo "$summary torn or missing in $torn"

# A log that gives nothing to mount proves nothing; its last state, the whole log, is the disk after
# the machine's own unmount and must hold what was saved last.
[ "$states" -gt 0 ] || fail "the write log yields no power-cut state"
[ "$last" = "${lists[-1]##*/}" ] ||
    fail "the last state, the whole log, holds ${last:-no complete list}, not ${lists[-1]##*/}, the list saved last"

case $scenario in
saves) [ "$torn" -eq 0 ] || fail "$torn of $states states do not hold a complete list" ;;
*) [ "$torn" -gt 0 ] || fail "every state holds a complete list: the test would not catch this save" ;;
esac
