#!/usr/bin/env bash
# The package's contents, as built: the files and their modes, the AppStream file named after its
# id, the manual page made from the program's --help, the dates, and dependencies that a player's
# system can meet without build tools. (Installed, the validators read them: debian/tests.)
# Usage: check_contents.sh PACKAGE VERSION
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 2 2
package=$(realpath "$1") version=$2
source=$(realpath "$(dirname "$0")/../..")

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"
cd "$root"

# Every file with its mode; the AppStream file is named after the homepage, so by its ending.
listing=$(find . -type f -printf '%m %P\n' | sed 's|metainfo/.*\.metainfo\.xml$|metainfo/ID.metainfo.xml|' | sort -k2)
expected="755 usr/bin/trulvane
644 usr/share/applications/trulvane.desktop
644 usr/share/doc/trulvane/changelog.gz
644 usr/share/doc/trulvane/copyright
644 usr/share/icons/hicolor/scalable/apps/trulvane.svg
644 usr/share/lintian/overrides/trulvane
644 usr/share/man/man1/trulvane.1.gz
644 usr/share/metainfo/ID.metainfo.xml"
[ "$listing" = "$expected" ] || fail "the package holds
$listing
instead of
$expected"

metainfo=$(echo usr/share/metainfo/*.metainfo.xml)
grep -q "<id>$(basename "$metainfo" .metainfo.xml)</id>" "$metainfo" || fail "$metainfo is not named after its id"

# help2man writes the version from --version and a section per option from --help.
manual=$(zcat usr/share/man/man1/trulvane.1.gz)
grep -q "^\.TH TRULVANE \"1\" .* \"trulvane $version\"" <<<"$manual" || fail "manual page's title line: $(grep '^\.TH' <<<"$manual")"
for option in help version choose-folder; do
    grep -qF -- "\\-\\-${option//-/\\-}" <<<"$manual" || fail "the manual page does not list --$option"
done
# As a player reads it, in a UTF-8 terminal 80 columns wide: the sections from
# packaging/linux/trulvane.h2m, the program's Russian message intact.
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l usr/share/man/man1/trulvane.1.gz)
for section in DESCRIPTION 'EXIT STATUS' FILES EXAMPLES; do
    grep -qx "$section" <<<"$rendered" || fail "the manual page has no section $section"
done
message=$(sed -n 's/.*ListMissingMessage = "\(.*\)";/\1/p' "$source/modactivation/mod_selection.h")
[ -n "$message" ] || fail "no message for a missing list in modactivation/mod_selection.h"
grep -qF "$message" <<<"$manual" || fail "the manual page does not quote \"$message\""

# Dated as its source, so that the same source gives the same bytes: the package's members, every
# file in them and the manual page carry the newest changelog entry's date, whenever it was built,
# and the members' mode is not the builder's umask.
. "$source/scripts/source-date.sh"
built() { LC_ALL=C date -u -d "@$SOURCE_DATE_EPOCH" "$@"; }
members=$(TZ=UTC LC_ALL=C ar tv "$package" | awk '{ print $1, $4, $5, $6, $7 }' | sort -u)
[ "$members" = "rw-r--r-- $(built +'%b %-d %H:%M %Y')" ] || fail "the package's members have the mode and date $members"
dates=$( (
    dpkg-deb --ctrl-tarfile "$package"
    dpkg-deb --fsys-tarfile "$package"
) | TZ=UTC tar -tv --full-time --ignore-zeros |
    awk '{ print $4, $5 }' | sort -u)
[ "$dates" = "$(built +'%F %T')" ] || fail "the package's files are dated $dates"
grep -q "^\.TH TRULVANE \"1\" \"$(built +'%B %Y')\" " <<<"$manual" || fail "the manual page is not dated $(built +'%B %Y'): $(grep '^\.TH' <<<"$manual")"

[ "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)" = "$(dpkg-deb -f "$package" Version)" ] ||
    fail "package version $(dpkg-deb -f "$package" Version), not the changelog's"
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for dependency in $(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/:.*//'); do
    case "$dependency" in
    *-dev | gcc* | g++* | cpp* | clang* | cmake | make) fail "a player would have to install the build tool or header package $dependency" ;;
    esac
done
echo "passed: $(wc -l <<<"$listing") files, their dates, the manual page and the Depends"
