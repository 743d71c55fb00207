#!/usr/bin/env bash
# The program players download: a 32-bit Windows GUI program of at most 512 KB, dated as its source.
# Usage: check_release_program.sh Trulvane.exe
set -euo pipefail
# objdump's output is read by its English words, which another locale translates.
export LC_ALL=C
program=$1
limit=$((512 * 1024))
size=$(stat -c %s "$program")
header=$(objdump -f "$program")
subsystem=$(objdump -p "$program" | sed -n 's/^Subsystem\s*//p')
echo "$program: $size bytes (limit $limit), $(grep -o 'file format .*' <<<"$header"), subsystem $subsystem"
grep -q 'file format pei-i386' <<<"$header" || { echo "not a 32-bit (PE32, i386) program"; exit 1; }
grep -q 'Windows GUI' <<<"$subsystem" || { echo "not a windowed program"; exit 1; }
[ "$size" -le "$limit" ] || { echo "larger than $limit bytes"; exit 1; }
# Dated as its source, so that the same source gives the same bytes: the header's TimeDateStamp,
# at the offset that the DOS header's last field gives, plus 8.
. "$(dirname "$0")/../../scripts/source-date.sh"
header_offset=$(od -An -tu4 -j60 -N4 "$program" | tr -d ' ')
stamp=$(od -An -tu4 -j$((header_offset + 8)) -N4 "$program" | tr -d ' ')
[ "$stamp" -eq "$SOURCE_DATE_EPOCH" ] ||
  { echo "dated $(date -u -d "@$stamp"), not as its source ($(date -u -d "@$SOURCE_DATE_EPOCH"))"; exit 1; }
