#!/usr/bin/env bash
# Fails when a Windows program imports a DLL that is not part of Windows itself.
# Usage: check_imports.sh program.exe...
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 1
# grep -i pairs capitals with small letters as the locale does: a Turkish one does not pair I with i.
export LC_ALL=C
pe_file=$(dirname "$0")/pe_file.py
system_dlls='^(kernel32|user32|gdi32|comctl32|msvcrt|advapi32|shell32|ole32|ntdll)\.dll$'
status=0
for program in "$@"; do
    # A file that cannot be read as a Windows program fails with pe_file.py's reason.
    imports=$("$pe_file" dlls "$program") || {
        status=1
        continue
    }
    [ -n "$imports" ] || {
        echo "$program: no import table found"
        status=1
        continue
    }
    while read -r dll; do
        if grep -Eqi "$system_dlls" <<<"$dll"; then echo "$program: $dll"; else
            echo "$program: $dll is not a system DLL"
            status=1
        fi
    done <<<"$imports"
done
exit $status
