#!/usr/bin/env bash
# The program players download: a 32-bit Windows GUI program of at most 512 KB.
# Usage: check_release_program.sh Trulvane.exe
set -euo pipefail
program=$1
limit=$((512 * 1024))
size=$(stat -c %s "$program")
header=$(objdump -f "$program")
subsystem=$(objdump -p "$program" | sed -n 's/^Subsystem\s*//p')
echo "$program: $size bytes (limit $limit), $(grep -o 'file format .*' <<<"$header"), subsystem $subsystem"
grep -q 'file format pei-i386' <<<"$header" || { echo "not a 32-bit (PE32, i386) program"; exit 1; }
grep -q 'Windows GUI' <<<"$subsystem" || { echo "not a windowed program"; exit 1; }
[ "$size" -le "$limit" ] || { echo "larger than $limit bytes"; exit 1; }
