#!/usr/bin/env bash
# Builds the source twice with Debian's reprotest and fails on any difference in the artefacts or
# their build-info records, printing diffoscope's account of it. The second build varies all that
# reprotest varies: the build path, environment, time, time zone, locale, umask, kernel (uname),
# CPU count, file order (disorderfs), host and domain name, home folder and, as root, the user and
# group. The builds run in copies of the source without the checkout's build folders, dist/ and
# git folder, so the checkout's own builds, which other tests read, are never touched.
# Usage: reprotest.sh SCRIPT ARTEFACTS   (for example scripts/package 'dist/*.deb dist/*.buildinfo')
set -euo pipefail
script=$1 artefacts=$2
source=$(realpath "$(dirname "$0")/../..")

fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$(id -u)" -ne 0 ] && sudo -n true 2>/dev/null; then exec sudo -n bash "$0" "$@"; fi
# The artefacts are built where they serve every player, so that is where they must be the same:
# in the Debian 12 build root where this host is not Debian 12.
. "$source/scripts/build_root.sh"
build_for_players tests/reproducible/reprotest.sh "$@"

# Reprotest and what its variations need, as scripts/test installs them.
bash "$source/scripts/install-packages" reprotest diffoscope-minimal disorderfs faketime locales-all sudo acl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/source" "$work/bin"
tar -C "$source" --exclude=./.git --exclude='./build*' --exclude=./dist -cf - . | tar -C "$work/source" -xf -

variations=+all
if [ "$(id -u)" -eq 0 ]; then
    # The second build runs as a user of its own, made once; the host name is set through sudo
    # as reprotest does when it changes the user.
    user=trulvane-rebuilder
    getent passwd "$user" >/dev/null ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
    # disorderfs then runs as that user: /dev/fuse is open to all on a Debian system (udev makes it
    # so), but a container may leave it to root.
    sudo -u "$user" test -w /dev/fuse || setfacl -m "u:$user:rw" /dev/fuse
    variations+=",user_group.available+=$user:$user,domain_host.use_sudo=1"
    # reprotest 0.7.23 gives sudo "-h localhost", which Debian 12's sudo takes for a host whose
    # privileges to list, and refuses: a sudo first on the PATH drops it.
    printf '%s\n' '#!/bin/sh' '[ "$1" = -h ] && [ "$2" = localhost ] && shift 2' 'exec /usr/bin/sudo "$@"' >"$work/bin/sudo"
    chmod +x "$work/bin/sudo"
else
    variations+=",-user_group,-domain_host"
    echo "not root (nor sudo without a password): the user, group and host name are not varied"
fi

# Its output is cut at 2,000 lines, within what CTest shows of a failed test: the differences come
# in the order of the files, the first ones name the cause, and a program's whole dump follows.
cd "$work"
set +e
PATH="$work/bin:$PATH" reprotest --verbosity 1 --variations="$variations" --source-root "$work/source" \
    "bash $script" "$artefacts" </dev/null 2>&1 |
    awk 'NR <= 2000; END { if (NR > 2000) print "(" NR - 2000 " more lines not shown)" }'
status=${PIPESTATUS[0]}
set -e
case $status in
0) echo "passed: $script gave the same $artefacts, built twice with reprotest's variations ($variations)" ;;
1) fail "$script gave different $artefacts when built twice (diffoscope's account above)" ;;
*) fail "reprotest could not build with $script (exit status $status, its output above)" ;;
esac
