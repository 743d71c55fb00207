# shellcheck shell=bash
# Sourced by scripts/test and scripts/check: the test tree, build/test, made by its preset "test"
# (CMakePresets.json), and what it needs installed beyond debian/control's Build-Depends.
# shellcheck disable=SC2034 # the preset's folder, which the scripts that source this build and test in
test_tree=build/test

# What the build needs, debian/control's Build-Depends (cmake, Qt 6, GoogleTest, the mingw-w64
# compiler, pefile, xmllint, ...), comes from the source package itself; the test tree needs more.
core_packages=(make g++ libbenchmark-dev)

# The sources' format, checked with every run by one clang-format, shfmt and shellcheck on both
# releases (scripts/format).
format_packages=(clang-format-19 shfmt shellcheck)

# The fuzz targets: clang with libFuzzer and the sanitizers, both the release's default version
# (the unversioned names follow it: 14 on Debian 12, 19 on Debian 13).
fuzz_packages=(clang libclang-rt-dev)

# The window on Linux: a narrow font that fits the designed captions, an X server and the
# tools that drive the program from outside in the end-to-end tests; a session bus with the
# accessibility bus and gdbus, through which they read the program's messages as a screen reader.
window_packages=(libx11-dev fonts-liberation xvfb xdotool x11-utils dbus-daemon dbus-bin at-spi2-core
    libglib2.0-bin)

# The Windows programs: cross-compiled with mingw-w64, run under Wine in an X server. The i686
# program, unpacked from the release's zip, is what players get: it runs under 32-bit Wine in
# testbeds that mmdebstrap makes (the tests' 32-bit programs beside it, posix thread model); the
# x86_64 build of the same source runs under this machine's wine64, where those cannot.
windows_packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix googletest wine64 fonts-wine xvfb unzip mmdebstrap)

# What players download: built by scripts/release with sbuild in a Debian 12 chroot (it installs
# sbuild, mmdebstrap and uidmap itself); the upload checked with lintian and man, its debian/tests
# run by autopkgtest in Debian 12 and 13 testbeds, the upgrade from 12 to 13 by piuparts, the
# release command run in a clean minimal Debian 13 that debootstrap makes.
package_packages=(dpkg-dev lintian man-db autopkgtest piuparts debootstrap)

# The power-cut test: a virtual machine on Debian's kernel (unpacked from the archive, its modules
# indexed with depmod and decompressed) with a busybox initramfs, and the three file systems' tools
# here.
power_cut_packages=(qemu-system-x86 busybox-static kmod cpio xz-utils zstd xfsprogs btrfs-progs e2fsprogs)

# The same bytes: Debian's reprotest builds the source package twice in a chroot with the versions
# that the release's .buildinfo lists (the tools for its variations go into that chroot), diffoscope
# shows any difference.
reproducible_packages=(reprotest diffoscope-minimal)

# Installs what the test tree needs and is missing.
install_test_tree_packages() {
    bash scripts/install-packages --build-depends
    bash scripts/install-packages "${core_packages[@]}" "${format_packages[@]}" "${fuzz_packages[@]}" "${window_packages[@]}" "${windows_packages[@]}" \
        "${package_packages[@]}" "${power_cut_packages[@]}" "${reproducible_packages[@]}"
}

# Configures the test tree; with the release's zip, its checks too, and the 32-bit Wine tests can
# run the zip's program.
# Usage: configure_test_tree [RELEASE_ZIP]
configure_test_tree() {
    cmake --preset test -DTRULVANE_RELEASE_ZIP="${1:-}"
}
