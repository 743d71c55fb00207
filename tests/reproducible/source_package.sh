#!/usr/bin/env bash
# Debian's reprotest on dist/'s source package: two builds in a chroot made from the same tarball
# that scripts/release's sbuild builds in, holding exactly the versions that dist/'s .buildinfo
# lists, as a rebuilder's would; the second build varies all that reprotest can vary (build path,
# time, time zone, locale, umask, user and group, host and domain name, home, file order, kernel,
# CPU count, environment). Fails on any difference in the .debs or the Windows zip, with
# diffoscope's account of it, and where the first build's are not the ones the .buildinfo names.
# Where the archive no longer has a version that the record lists, the test names them and builds
# with the archive's own, leaving out the comparison with the record. (Debian's debrebuild takes
# those versions from the snapshot archive, which this machine cannot reach.)
# Usage: source_package.sh DIST   (DIST: dist/, made by scripts/release)
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 1 1
dist=$(realpath "$1")
here=$(realpath "$(dirname "$0")")
checkout=$(realpath "$here/../..")

# Root for the chroot, its mounts and device nodes; a namespace of its own so that they go with it.
. "$checkout/tests/debian_system.sh"
enter_own_namespace "$0" "$@"
bash "$checkout/scripts/install-packages" reprotest diffoscope-minimal

dsc=$(echo "$dist"/trulvane_*.dsc)
buildinfo=$(echo "$dist"/trulvane_*_"$(dpkg --print-architecture)".buildinfo)
tarball=${XDG_CACHE_HOME:-$HOME/.cache}/sbuild/bookworm-$(dpkg --print-architecture).tar
[ -f "$dsc" ] && [ -f "$buildinfo" ] || fail "no source package and .buildinfo in $dist: scripts/release makes them"
(cd "$dist" && record_sums "$buildinfo" | grep "  $(basename "$dsc")$" | sha256sum --check --quiet) ||
    fail "$dsc is not the source package that $(basename "$buildinfo") was built from"
[ -f "$tarball" ] || fail "no chroot tarball $tarball: scripts/release makes it"
log=$PWD/source_package.log

# The chroot and the builds on a tmpfs of this namespace's own: gone when the test ends, however it
# ends.
root=$(mktemp -d)
mount -t tmpfs -o mode=1777 tmpfs "$root"
trap 'cd / && umount --recursive --lazy "$root" && rmdir "$root"' EXIT
mkdir "$root/chroot" "$root/source"
cp "$dsc" "$dist/$(sed -n 's/^ [0-9a-f]\{32\} [0-9]* \(.*\.tar\..*\)$/\1/p' "$dsc")" "$root/source/"
chroot=$root/chroot
tar -C "$chroot" -xf "$tarball"
mount -t proc proc "$chroot/proc"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$chroot/dev/pts"
ln -sf pts/ptmx "$chroot/dev/ptmx"
mount -t tmpfs tmpfs "$chroot/dev/shm"
cp /etc/resolv.conf "$chroot/etc/resolv.conf"

# The chroot brought up to date as sbuild does, with what reprotest's variations need in it (its
# own list for a chroot), then the record's versions, those it lists that the archive still has.
in_chroot() { chroot "$chroot" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
{
    in_chroot apt-get update -q && in_chroot apt-get dist-upgrade -y -q &&
        in_chroot apt-get install -y -q --no-install-recommends disorderfs fakeroot faketime locales-all sudo util-linux
} >"$log" 2>&1 || {
    tail -n 20 "$log" >&2
    fail "could not install reprotest's tools in the chroot (its log: $log)"
}
record_versions "$buildinfo" >"$root/versions"
[ -s "$root/versions" ] || fail "$buildinfo lists no Installed-Build-Depends"
# shellcheck disable=SC2046 # one word per package
in_chroot apt-cache madison $(cut -d= -f1 "$root/versions") | awk -F'|' '{ gsub(/ /, ""); print $1 "=" $2 }' |
    sort -u | comm -23 <(sort "$root/versions") - >"$root/missing"
if [ -s "$root/missing" ]; then
    echo "the archive no longer has these versions that $(basename "$buildinfo") lists, so the builds are not compared with it (scripts/release makes dist/ anew with the archive's versions):"
    sed 's/=/ /' "$root/missing"
else
    # shellcheck disable=SC2046 # one word per package
    in_chroot apt-get install -y -q --no-install-recommends --allow-downgrades $(cat "$root/versions") >>"$log" 2>&1 ||
        {
            tail -n 20 "$log" >&2
            fail "could not install the versions that $(basename "$buildinfo") lists (its log: $log)"
        }
    # shellcheck disable=SC2046 # one word per package
    installed=$(in_chroot dpkg-query -W -f '${Package}=${Version}\n' $(cut -d= -f1 "$root/versions") | sort)
    different=$(diff <(sort "$root/versions") <(echo "$installed") | grep '^[<>]' || true)
    [ -z "$different" ] || fail "the chroot has other versions than the record (<: the record's, >: the chroot's):
$different"
fi

# The second build's user and group, in the chroot only, like all below. disorderfs runs as that
# user: a /dev/fuse node of the chroot's own is open to all, and fusermount reads the mounts.
echo "rebuilder:x:4321:4321::/nonexistent:/bin/sh" >>"$chroot/etc/passwd"
echo "rebuilder:x:4321:" >>"$chroot/etc/group"
echo "rebuilder:*:0:0:99999:7:::" >>"$chroot/etc/shadow"
mknod -m 666 "$chroot/dev/fuse" c 10 229
ln -s ../proc/self/mounts "$chroot/etc/mtab"
# sudo, through which reprotest changes the user and the host name: it gives "-h localhost", which
# Debian 12's sudo refuses, so a sudo first on the PATH drops it.
cat >"$chroot/usr/local/bin/sudo" <<'EOF'
#!/bin/sh
# Drops reprotest's "-h localhost", which this sudo refuses.
[ "$1" = -h ] && [ "$2" = localhost ] && shift 2
exec /usr/bin/sudo "$@"
EOF
chmod 755 "$chroot/usr/local/bin/sudo"
# sudo keeps the build's PATH, so that the varied search path reaches the build run as the other
# user; reprotest's own mkdir on that path runs sudo as that user again, which it may. It knows the
# host names, or it says so at each call, in the log of a failed build.
printf '%s\n' 'Defaults !secure_path' 'rebuilder ALL=(rebuilder:rebuilder) NOPASSWD:SETENV: ALL' \
    >"$chroot/etc/sudoers.d/reprotest"
chmod 440 "$chroot/etc/sudoers.d/reprotest"
printf '%s\n' '127.0.0.1 localhost' "127.0.1.1 $(hostname) reprotest-capture-hostname" >>"$chroot/etc/hosts"

# Both builds with both cores' worth of jobs, as sbuild's; the first on one CPU, the second on two.
# The artefacts lie beside the unpacked source, where reprotest's preset for a .dsc builds; the
# chroot is set up already.
variations=+all,user_group.available+=rebuilder:rebuilder,domain_host.use_sudo=1
echo "reprotest: building $(basename "$dsc") twice (its log: $log)"
set +e
(cd "$root" && env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEB_BUILD_OPTIONS=parallel=2 \
    reprotest --verbosity 1 --variations="$variations" --store-dir="$root/store" --testbed-init=: \
    "$root/source/$(basename "$dsc")" '*.*deb Trulvane-*.zip' -- chroot "$chroot") </dev/null >>"$log" 2>&1
status=$?
set -e
# diffoscope's account is cut at 2,000 lines: the differences come in the order of the files, the
# first ones name the cause, and a program's whole dump follows.
cut_account() { awk 'NR <= 2000; END { if (NR > 2000) print "(" NR - 2000 " more lines not shown)" }'; }
case $status in
0) ;;
1)
    cut_account <"$root/store/experiment-1.diffoscope.out"
    fail "the source package gave different artefacts when built twice with reprotest's variations ($variations); diffoscope's account above, reprotest's log in $log"
    ;;
*) # The build's own last words come before reprotest's traceback.
    sed '/^Traceback/,$d' "$log" | tail -n 40 >&2
    fail "reprotest could not build the source package (exit status $status; its log: $log)"
    ;;
esac
echo "passed: the same .debs and zip, built twice with reprotest's variations ($variations)"

# The first build against the record's sums, as a rebuilder checks a download.
[ ! -s "$root/missing" ] || exit 0
control=$root/store/control/source-root
record_sums "$buildinfo" | grep -E '\.(deb|zip)$' >"$root/sums" || true
[ -s "$root/sums" ] || fail "$buildinfo lists no .deb nor zip"
if ! (cd "$control" && sha256sum --check "$root/sums"); then
    for file in $(cd "$control" && sha256sum --check --quiet "$root/sums" 2>/dev/null | sed -n 's/: FAILED.*//p'); do
        if cmp -s "$dist/$file" "$control/$file"; then
            echo "$file: the same bytes as $dist/$file, whose sum is not the one that the record lists"
        else
            diffoscope --no-progress "$dist/$file" "$control/$file" | cut_account || true
        fi
    done
    fail "reprotest's first build, with the record's versions, is not what $(basename "$buildinfo") names (diffoscope's account above, against $dist)"
fi
echo "passed: reprotest's first build, with the versions that $(basename "$buildinfo") lists, gave the .debs and the zip it names"
