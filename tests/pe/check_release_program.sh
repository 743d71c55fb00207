#!/usr/bin/env bash
# The program players download: a 32-bit Windows GUI program of at most 512 KB, dated as its source.
# Usage: check_release_program.sh Trulvane.exe
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 1 1
# Its messages give dates in English, whatever the locale.
export LC_ALL=C
program=$1
limit=$((512 * 1024))
size=$(stat -c %s "$program")
header=$("$(dirname "$0")/pe_file.py" header "$program")
field() { sed -n "s/^$1\t//p" <<<"$header"; }
format=$(field Format)
subsystem=$(field Subsystem)
echo "$program: $size bytes (limit $limit), file format $format, subsystem $subsystem"
[ "$format" = pei-i386 ] || fail "not a 32-bit (PE32, i386) program"
grep -q 'Windows GUI' <<<"$subsystem" || fail "not a windowed program"
[ "$size" -le "$limit" ] || fail "larger than $limit bytes"
# Dated as its source, so that the same source gives the same bytes: the header's TimeDateStamp.
. "$(dirname "$0")/../../scripts/source-date.sh"
stamp=$(field TimeDateStamp)
[ "$stamp" -eq "$SOURCE_DATE_EPOCH" ] ||
    {
        echo "dated $(date -u -d "@$stamp"), not as its source ($(date -u -d "@$SOURCE_DATE_EPOCH"))"
        exit 1
    }
