#!/usr/bin/env bash
# The package's Depends are enough on a system that has nothing else: every shared library that
# the program and Qt's X11 platform plugin load, the plugin itself and the narrow font that the
# window falls back to must come from a package that installing the Depends brings, without
# installing anything. Reads this machine's installed files and apt's package lists.
# Usage: check_depends.sh PACKAGE
set -euo pipefail
package=$(realpath "$1")

fail() { echo "FAIL: $*" >&2; exit 1; }

# Without package lists apt knows only what is installed here: fetch the lists once.
if ! apt-cache policy | grep -q ' Packages$'; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"

echo "Depends: $(dpkg-deb -f "$package" Depends)"
# What apt would install with the package on a system that has nothing installed: its own
# choice among alternatives and providers, simulated against an empty list of installed packages.
nothing_installed="$root.status"
: > "$nothing_installed"
closure=$(apt-get -s -o Dir::State::status="$nothing_installed" -o Debug::NoLocking=1 \
    install --no-install-recommends "$package" | awk '/^Inst / { print $2 }')
rm -f "$nothing_installed"
grep -qx libc6 <<< "$closure" || fail "apt knows no packages that the Depends bring: $(tr '\n' ' ' <<< "$closure")"

# The files: the libraries that ldd finds for the program and the X11 platform plugin (Qt loads
# the plugin at run time, so no linked library names it), the plugin, the narrow font.
plugin=$(qtpaths6 --query QT_INSTALL_PLUGINS)/platforms/libqxcb.so
[ -f "$plugin" ] || fail "no X11 platform plugin at $plugin"
links=$(ldd "$root/usr/bin/trulvane" "$plugin")
! grep 'not found' <<< "$links" || fail "libraries not found on this machine"
# The first fallback in ui/qt/font.cpp, for systems without the designed font.
font=$(fc-list -f '%{file}\n' 'Liberation Sans Narrow:style=Regular' | head -n 1)
[ -n "$font" ] || fail "the font Liberation Sans Narrow is not installed on this machine"
files=$( (awk '/^\t/ { for (i = 1; i <= NF; i++) if ($i ~ /^\//) print $i }' <<< "$links"; echo "$plugin"; echo "$font") | sort -u)

# dpkg knows each file by the path its package ships it under, /usr/lib or (merged) /lib: ask
# for both, in one call, as each call reads dpkg's whole file list.
# shellcheck disable=SC2086 # one word per path
owned=$(for file in $files; do echo "/usr${file#/usr}" "${file#/usr}"; done | xargs dpkg-query -S 2>/dev/null || true)
missing=0
while read -r file; do
    owners=$(awk -v merged="/usr${file#/usr}" -v unmerged="${file#/usr}" '
        { i = index($0, ": "); path = substr($0, i + 2) }
        path == merged || path == unmerged { print substr($0, 1, i - 1) }' <<< "$owned" | sed 's/:[a-z0-9]*//g; s/, /\n/g')
    if [ -z "$owners" ] || ! grep -qxF -f <(echo "$owners") <<< "$closure"; then
        echo "not brought by the Depends: $file (from ${owners:-no package})" >&2
        missing=$((missing + 1))
    fi
done <<< "$files"
[ "$missing" -eq 0 ] || fail "$missing files come from packages outside what the Depends bring"
echo "passed: $(wc -l <<< "$files") files from $(wc -l <<< "$closure") packages that the Depends bring"
