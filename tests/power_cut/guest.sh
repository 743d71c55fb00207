#!/usr/bin/env bash
# Makes the power-cut test's virtual machine: Debian's own kernel, taken from the archive (unpacked,
# never installed here), kept in FOLDER between runs; and a small initramfs, made anew each run,
# with busybox, the file systems' modules and the savers.
# Usage: guest.sh FOLDER SAVER...
set -euo pipefail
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
    rm -rf download && mkdir download
    # The archive's current kernel, as a player's Debian would install it.
    download() { (cd download && apt-get download -q "$1" >apt.log 2>&1) || { cat download/apt.log; exit 1; }; }
    # A machine whose package lists were never fetched knows no kernel package yet.
    apt-cache show linux-image-amd64 >/dev/null 2>&1 || apt-get update -qq
    download linux-image-amd64
    kernel=$(dpkg-deb -f download/linux-image-amd64_*.deb Depends | grep -o 'linux-image-[^ ,]*')
    download "$kernel"
    dpkg-deb -x download/"$kernel"_*.deb kernel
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
# the file systems' checksums ask the crypto layer for.
modules=$folder/kernel/lib/modules/$version
: >initramfs/modules
for module in crc32c_generic virtio_pci virtio_blk ext4 xfs btrfs; do
    line=$(grep "/$module\.ko:" "$modules/modules.dep")
    needed=(${line#*:})
    for ((i = ${#needed[@]} - 1; i >= 0; i--)); do echo "${needed[i]}"; done >>initramfs/modules
    echo "${line%%:*}" >>initramfs/modules
done
awk '!seen[$0]++' initramfs/modules >initramfs/modules.unique && mv initramfs/modules.unique initramfs/modules
while read -r module; do
    mkdir -p "initramfs/$(dirname "$module")"
    cp "$modules/$module" "initramfs/$module"
done <initramfs/modules

(cd initramfs && find . | cpio -o -H newc --quiet) | gzip -1 >initramfs.cpio.gz
echo "kernel $version, initramfs of $(du -k initramfs.cpio.gz | cut -f1) KiB"
