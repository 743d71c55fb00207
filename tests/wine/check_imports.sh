#!/usr/bin/env bash
# Fails when a Windows program imports a DLL that is not part of Windows itself.
# Usage: check_imports.sh program.exe...
set -euo pipefail
# objdump's output is read by its English words, which another locale translates.
export LC_ALL=C
system_dlls='^(kernel32|user32|gdi32|comctl32|msvcrt|advapi32|shell32|ole32|ntdll)\.dll$'
status=0
for program in "$@"; do
  imports=$(objdump -p "$program" | sed -n 's/^\s*DLL Name: //p')
  [ -n "$imports" ] || { echo "$program: no import table found"; status=1; continue; }
  while read -r dll; do
    if grep -Eqi "$system_dlls" <<<"$dll"; then echo "$program: $dll"; else echo "$program: $dll is not a system DLL"; status=1; fi
  done <<<"$imports"
done
exit $status
