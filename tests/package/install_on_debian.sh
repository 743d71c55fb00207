#!/usr/bin/env bash
# A player's install, for real: a clean minimal Debian RELEASE made with debootstrap from the
# Debian mirror that this machine's apt sources name, the package installed with apt, its
# libraries and narrow font checked before anything else is installed, its program started as a
# normal user under Xvfb and driven with keys, then the package purged.
# Usage: install_on_debian.sh RELEASE PACKAGE WINDOW_E2E CLOSE_WINDOW
set -euo pipefail
release=$1 package=$(realpath "$2") window_e2e=$(realpath "$3") close_window=$(realpath "$4")

fail() { echo "FAIL: $*" >&2; exit 1; }

. "$(dirname "$0")/debian_system.sh"
enter_own_namespace "$0" "$@"
make_debian_system "$release"

started=$SECONDS
in_system apt-get update -qq || fail "apt could not read $release's package lists from $mirror"
cp "$package" "$root/tmp/"
report=$(in_system apt-get install -y --no-install-recommends "/tmp/$(basename "$package")" 2>&1) ||
    fail "apt did not install the package: $report"
grep -E '^[0-9]+ upgraded|^Need to get|^After this operation' <<< "$report"
echo "installed in $(seconds "$started")"

# With nothing installed but the package and what its Depends bring: the program and Qt's X11
# platform plugin (loaded at run time, so no linked library names it) find every library, and
# the narrow font that the window falls back to is there.
in_system trulvane --version > /dev/null || fail "the installed program does not start"
links=$(in_system sh -c 'ldd /usr/bin/trulvane /usr/lib/*/qt6/plugins/platforms/libqxcb.so') ||
    fail "ldd cannot read the program or Qt's X11 platform plugin: $links"
! grep 'not found' <<< "$links" || fail "libraries not found"
font_owner=$(in_system dpkg-query -S '*/LiberationSansNarrow-Regular.ttf') ||
    fail "the Depends bring no Liberation Sans Narrow"
echo "narrow face: $font_owner"

# What the test itself needs, installed only now, so that nothing it brings is taken for what the
# package's Depends bring.
tools=(xvfb xdotool x11-utils dbus-daemon dbus-bin at-spi2-core libglib2.0-bin fontconfig)
report=$(in_system apt-get install -y --no-install-recommends "${tools[@]}" 2>&1) ||
    fail "apt did not install the test's tools: $report"
faces=$(in_system fc-list 'Liberation Sans Narrow:style=Regular' family)
[ -n "$faces" ] || fail "fontconfig does not see Liberation Sans Narrow"

# A player: a normal user, the program started in a game folder under Xvfb, a box ticked and OK
# pressed with keys, the list's bytes and the message checked.
in_system useradd --create-home player
e2e=$root/opt/e2e
mkdir -p "$e2e"
cp "$window_e2e" "$(dirname "$window_e2e")/xvfb.sh" "$close_window" "$e2e/"
chroot --userspec=player:player "$root" env -i HOME=/home/player PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
    bash "/opt/e2e/$(basename "$window_e2e")" keyboard /usr/bin/trulvane "/opt/e2e/$(basename "$close_window")" ||
    fail "the program, started by a player, did not work"

# Purged: dpkg no longer knows the package, none of its files is left, and of its folders only
# those that other packages also own.
paths=$(dpkg-deb --fsys-tarfile "$package" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^\.\?$')
report=$(in_system apt-get purge -y trulvane 2>&1) || fail "apt did not purge the package: $report"
status=$(in_system dpkg-query -W -f '${db:Status-Status}' trulvane 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after the purge, dpkg has the package as $status"
left=$(while read -r path; do
    if [ -e "$root$path" ] || [ -L "$root$path" ]; then
        in_system dpkg-query -S "$path" 2>/dev/null | sed 's/: .*//; s/, /\n/g' | grep -qvx trulvane || echo "$path"
    fi
done <<< "$paths")
[ -z "$left" ] || fail "left after the purge: $left"
echo "passed: installed on Debian $release from $mirror, used by a player, purged, in $SECONDS s"
