#!/usr/bin/env bash
# A rebuilder's build: `bash scripts/package` and `bash scripts/release` run in a clean minimal
# Debian RELEASE made with debootstrap from the Debian mirror that this machine's apt sources name,
# with nothing installed by hand, since the scripts install all that they use. What they make must
# serve every player whatever Debian builds it: the records name Debian 12, the compilers, the C and
# C++ library headers, Qt and its tools with their versions and the artefacts' sha256, and the
# Windows program imports only what Windows 2000 and XP export. Where a record lists the same
# versions as this machine's, its artefact must have the same bytes as this machine's; otherwise
# the test prints the versions that differ. Given the end-to-end test's files, the package is also
# installed with apt into a clean Debian 12 and used there (install_on_debian.sh).
# Usage: build_on_debian.sh RELEASE DIST [WINDOW_E2E CLOSE_WINDOW]
#   (DIST: this machine's dist/, with the package, the release and their records)
set -euo pipefail
release=$1 dist=$(realpath "$2")
here=$(realpath "$(dirname "$0")")
source=$(realpath "$here/../..")

fail() { echo "FAIL: $*" >&2; exit 1; }

. "$here/debian_system.sh"
enter_own_namespace "$0" "$@"
make_debian_system "$release"

# The source as a rebuilder gets it: without the checkout's builds, dist/ and git folder.
mkdir "$root/source"
tar -C "$source" --exclude=./.git --exclude='./build*' --exclude=./dist -cf - . | tar -C "$root/source" -xf -
for script in package release; do
    started=$SECONDS
    log=$(mktemp)
    in_system bash -c "cd /source && bash scripts/$script" >"$log" 2>&1 || {
        tail -n 30 "$log" >&2; rm -f "$log"
        fail "bash scripts/$script failed in a minimal Debian $release system"
    }
    grep -h '^Making a Debian 12 build root\|^In the Debian 12 build root' "$log" || true
    rm -f "$log"
    echo "scripts/$script ran in a minimal Debian $release system in $(seconds "$started")"
done

depends() { sed -n '/^Installed-Build-Depends:/,/^[^ ]/{s/^ \([^ ]*\) (= \([^)]*\)),\?$/\1 \2/p}' "$1"; }

# Checks the record beside ARTEFACT, built there, against this machine's record of the same name,
# given the packages it must list.
# Usage: check_built ARTEFACT PACKAGE...
check_built() {
    local artefact=$1 record checksum listed ours different needed
    shift
    record=${artefact%.*}.buildinfo
    [ -f "$artefact" ] && [ -f "$record" ] || fail "no $(basename "$artefact") with its build-info record in dist/"
    checksum=$(sha256sum <"$artefact" | cut -d' ' -f1)
    grep -qx " $checksum $(stat -c %s "$artefact") $(basename "$artefact")" "$record" ||
        fail "the record does not give $(basename "$artefact")'s sha256 $checksum: $(cat "$record")"
    # Built by Debian 12, whatever the system that ran the script.
    grep -qx 'Build-Release: Debian GNU/Linux 12 (bookworm)' "$record" ||
        fail "$(basename "$artefact") was not built by Debian 12: $(grep '^Build-Release:' "$record")"
    listed=$(depends "$record")
    for needed in "$@"; do
        grep -q "^$needed " <<<"$listed" || fail "the record lists no $needed: $(cat "$record")"
    done
    echo "$(basename "$record") lists $(wc -l <<<"$listed") packages, among them $(grep -F "$1 " <<<"$listed")"

    # The same versions give the same bytes: where each package that the minimal system's record
    # lists is on this machine's with the same version (this machine's may list more, such as linker
    # plugins that its other tools bring), the two artefacts are the same.
    ours=$(sed -n "s/^ \([0-9a-f]\{64\}\) [0-9]* $(basename "$artefact")\$/\1/p" "$dist/$(basename "$record")")
    different=$(LC_ALL=C comm -13 <(depends "$dist/$(basename "$record")" | LC_ALL=C sort) <(LC_ALL=C sort <<<"$listed"))
    if [ -z "$different" ]; then
        [ "$checksum" = "$ours" ] || fail "the same versions as this machine's gave another $(basename "$artefact"): $checksum, here $ours"
        echo "the versions of this machine's record, the same $(basename "$artefact") $checksum"
    else
        echo "versions in the minimal system's record that this machine's does not list, so the bytes may differ:"
        echo "$different"
        echo "$(basename "$artefact") $checksum (here $ours)"
    fi
}

built=$root/source/dist
check_built "$(echo "$built"/trulvane_*.deb)" g++-12 libc6-dev qt6-base-dev libstdc++-12-dev binutils qt6-base-dev-tools \
    libqt6widgets6 cmake dpkg-dev help2man file
check_built "$(echo "$built"/Trulvane-*.zip)" g++-mingw-w64-i686-win32 mingw-w64-i686-dev binutils-mingw-w64-i686 cmake zip

# The Windows program, as this machine's checks see it.
program=$(mktemp -d)
unzip -q "$(echo "$built"/Trulvane-*.zip)" Trulvane.exe -d "$program"
bash "$source/tests/wine/check_windows_2000.sh" "$program/Trulvane.exe" || fail "the Windows program built on Debian $release does not load on Windows 2000 and XP"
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
    kill -0 "$runner" 2>/dev/null || { tail -n 20 "$log" >&2; fail "scripts/run's advice ended without starting the program: $command"; }
    [ $((SECONDS - started)) -lt 900 ] || fail "scripts/run's advice did not start the program in 900 s: $command"
    sleep 1
done
sleep 2
[ -n "$(processes)" ] || { tail -n 20 "$log" >&2; fail "the program that scripts/run's advice started ended at once"; }
echo "scripts/run's advice started the program in $(seconds "$started"): $command"
# shellcheck disable=SC2046 # one word per process
kill $(processes) 2>/dev/null || true
wait "$runner" || true
rm -f "$log"

# The package, installed by a player of Debian 12.
if [ $# -ge 4 ]; then
    deb=$(mktemp -d)
    cp "$built"/trulvane_*.deb "$deb/"
    bash "$here/install_on_debian.sh" bookworm "$deb"/trulvane_*.deb "$3" "$4" ||
        fail "the package built on Debian $release does not serve a player of Debian 12"
    rm -rf "$deb"
fi
echo "passed: built on Debian $release with nothing installed by hand, in $(seconds 0)"
