#!/usr/bin/env bash
# The package's Depends are enough on a system that has nothing else: every shared library that
# the program and Qt's X11 platform plugin load, the plugin itself and the narrow font that the
# window falls back to must come from a package that installing the Depends brings, without
# installing anything. Reads this machine's installed files and apt's package lists.
# Usage: check_depends.sh PACKAGE
set -euo pipefail
package=$(realpath "$1")

fail() { echo "FAIL: $*" >&2; exit 1; }

# Without package lists apt knows only what is installed here, and an alternative that is not
# installed would seem not to exist: fetch the lists once.
if ! apt-cache policy | grep -q ' Packages$'; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"

# The Depends as groups of alternatives, one group a line, versions and architectures dropped.
groups=$(dpkg-deb -f "$package" Depends | tr ',' '\n' | sed 's/([^)]*)//g; s/:[a-z0-9]*//g; s/|/ /g')
echo "Depends: $(dpkg-deb -f "$package" Depends)"

# What installing them brings, as apt installs with --no-install-recommends on a clean system:
# a group of alternatives that a package already brought satisfies adds nothing, else its first
# alternative that exists does, a virtual one through its first provider. apt-cache lists every
# alternative and provider; only the chosen ones are followed here.
# shellcheck disable=SC2086 # one word per package name
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $groups | awk -v roots="$groups" '
    function choose(group,    names, i, p) {
        split(group, names, " ")
        for (i = 1; i in names; i++) {
            if (names[i] in closure) return ""
            for (p = 1; p <= providers[names[i]]; p++) if (provider[names[i], p] in closure) return ""
        }
        for (i = 1; i in names; i++) {
            if (names[i] in real) return names[i]
            if (providers[names[i]] > 0) return provider[names[i], 1]
        }
        return ""
    }
    /^[^ ]/ { package = $0; if (package !~ /^</) real[package] = 1; gsub(/[<>]/, "", package); next }
    /^ [ |][A-Za-z]*Depends: / {
        name = $2; gsub(/[<>]/, "", name)
        group = group (group == "" ? "" : " ") name
        if ($1 ~ /^(Pre)?Depends:/) { groups[package, ++count[package]] = group; group = "" }
        next
    }
    /^    / && !((name, $1) in listed) { listed[name, $1] = 1; provider[name, ++providers[name]] = $1 }
    END {
        n = split(roots, queue, "\n")
        for (head = 1; head <= n; head++) {
            chosen = choose(queue[head])
            if (chosen == "") continue
            closure[chosen] = 1
            print chosen
            for (i = 1; i <= count[chosen]; i++) queue[++n] = groups[chosen, i]
        }
    }')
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
