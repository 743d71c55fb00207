#!/usr/bin/env bash
# Makes the power-cut test's virtual machine: Debian's own kernel, taken from the archive (unpacked,
# never installed here), kept in FOLDER between runs; and a small initramfs, made anew each run,
# with busybox, the file systems' modules and the savers.
# Usage: guest.sh FOLDER SAVER...
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 2
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: the power-cut tests mount disk images, which needs root"
    exit 77
fi
here=$(cd "$(dirname "$0")" && pwd)
folder=$1
mapfile -t savers < <(realpath "${@:2}")
mkdir -p "$folder"
cd "$folder"

if [ ! -f vmlinuz ]; then
    rm -rf download kernel && mkdir download
    # The archive's current kernel, as a player's Debian would install it.
    download() { (cd download && apt-get download -q "$1" >apt.log 2>&1) || {
        cat download/apt.log
        exit 1
    }; }
    # A machine whose package lists were never fetched knows no kernel package yet.
    apt-cache show linux-image-amd64 >/dev/null 2>&1 || apt-get update -qq
    download linux-image-amd64
    kernel=$(dpkg-deb -f download/linux-image-amd64_*.deb Depends | grep -o 'linux-image-[^ ,]*')
    download "$kernel"
    dpkg-deb -x download/"$kernel"_*.deb kernel
    # Debian 12's kernel has its modules in /lib/modules, Debian 13's in /usr/lib/modules, and
    # depmod looks in whichever its own build names: the other is made a link to the one there is.
    if [ -d kernel/usr/lib/modules ]; then
        mkdir -p kernel/lib && ln -s ../usr/lib/modules kernel/lib/modules
    elif [ -d kernel/lib/modules ]; then
        mkdir -p kernel/usr/lib && ln -s ../../lib/modules kernel/usr/lib/modules
    else
        fail "$kernel has no modules in /lib/modules or /usr/lib/modules"
    fi
    version=$(ls kernel/lib/modules)
    /sbin/depmod -b kernel "$version"
    echo "$version" >version
    cp kernel/boot/vmlinuz-"$version" vmlinuz
    rm -rf download
fi
version=$(cat version)

rm -rf initramfs && mkdir -p initramfs/bin initramfs/proc initramfs/sys initramfs/dev
cp /bin/busybox initramfs/bin/busybox
for applet in sh mount umount insmod mkdir sleep sync poweroff cat echo; do ln -s busybox "initramfs/bin/$applet"; done
cp "$here/init" initramfs/init
cp "${savers[@]}" initramfs/

# The disk's driver and the three file systems, each after what it needs; crc32c first, which
# the file systems' checksums ask the crypto layer for. One that the kernel has built in is there
# already.
modules=$folder/kernel/lib/modules/$version
order=()
for module in crc32c_generic virtio_pci virtio_blk ext4 xfs btrfs; do
    grep -q "/$module\.ko\$" "$modules/modules.builtin" && continue
    line=$(grep "/$module\.ko[.a-z]*:" "$modules/modules.dep") || fail "kernel $version has no module $module"
    read -ra needed <<<"${line#*:}"
    for ((i = ${#needed[@]} - 1; i >= 0; i--)); do order+=("${needed[i]}"); done
    order+=("${line%%:*}")
done
# Debian compresses its modules (with xz since Debian 13). busybox's insmod reads xz but not zstd,
# which a kernel may be built with as well: they go into the initramfs plain, as any insmod loads them.
: >initramfs/modules
for module in $(printf '%s\n' "${order[@]}" | awk '!seen[$0]++'); do
    plain=${module%.ko*}.ko
    mkdir -p "initramfs/$(dirname "$module")"
    case $module in
    *.ko) cp "$modules/$module" "initramfs/$plain" ;;
    *.ko.xz) xz -dc "$modules/$module" >"initramfs/$plain" ;;
    *.ko.zst) zstd -dcq "$modules/$module" >"initramfs/$plain" ;;
    *.ko.gz) gzip -dc "$modules/$module" >"initramfs/$plain" ;;
    *)
        fail "$module: not a compression Debian's kernels use"
        ;;
    esac
    echo "$plain" >>initramfs/modules
done

(cd initramfs && find . | cpio -o -H newc --quiet) | gzip -1 >initramfs.cpio.gz
echo "kernel $version, initramfs of $(du -k initramfs.cpio.gz | cut -f1) KiB"
