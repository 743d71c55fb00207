#!/usr/bin/env bash
# The zip that Windows players download: the program and the players' text, with modes of their own
# and dated as the source in UTC, whoever built it wherever; its program is unpacked for the checks
# that follow, as players get it.
# Usage: check_release_zip.sh Trulvane-<version>.zip FOLDER
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 2 2
export LC_ALL=C
zip=$1 folder=$2
. "$(dirname "$0")/../../scripts/source-date.sh"
fail_heading="FAIL: $zip"

entries=$(TZ=UTC unzip -Z "$zip" | awk '/^-/ { print $1, $(NF - 2), $(NF - 1), $NF }')
dated=$(TZ=UTC date -u -d "@$SOURCE_DATE_EPOCH" +%y-%b-%d)
time=$(TZ=UTC date -u -d "@$SOURCE_DATE_EPOCH" +%H:%M)
expected="-rwxr-xr-x $dated $time Trulvane.exe
-rw-r--r-- $dated $time ReadMe.txt"
[ "$entries" = "$expected" ] || fail "holds
$entries
instead of
$expected"
rm -rf "$folder"
unzip -q "$zip" Trulvane.exe -d "$folder"
echo "passed: $(wc -l <<<"$entries") entries, dated as the source ($(date -u -d "@$SOURCE_DATE_EPOCH"))"
