#!/usr/bin/env bash
# Fails unless a 32-bit Windows program can load on Windows 2000 SP4 and XP SP2: every function it
# imports is on exported_by_windows_2000.txt, its header asks for no later Windows, and its manifest
# is one that XP SP2's loader reads (Microsoft's KB921337: XP SP2 restarts on a manifest that
# declares a namespace twice; every element outside asm.v1 therefore names its own namespace).
# With --own-code, only the imports that the program's own code makes (its object files under
# BUILD_FOLDER call them) are held against the list: for a program built by a mingw-w64 whose
# run-time is not the release's (Debian 13's GCC 14 imports Vista's condition variables), so that a
# function that Windows 2000 or XP lacks, called from our code, is still found.
# Usage: check_windows_2000.sh [--own-code BUILD_FOLDER] program.exe
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 1 3
# Whatever the locale: awk lower-cases I as i (a Turkish locale does not), and sort and comm order
# the two lists alike.
export LC_ALL=C
own_code=""
if [ "$1" = --own-code ]; then
    own_code=$2
    shift 2
fi
program=$1
pe_file=$(dirname "$0")/pe_file.py
list=$(dirname "$0")/exported_by_windows_2000.txt
status=0
# Each fault is named, and the check goes on to find the others.
note_failure() {
    echo "$program: $*"
    status=1
}

header=$("$pe_file" header "$program")

# DLL!function for each import, DLL names in lower case as on the list; by ordinal: DLL!#ordinal.
imports=$("$pe_file" imports "$program" | awk -F'\t' '{ print tolower($1) "!" $2 }' | sort -u)
[ -n "$imports" ] || note_failure "no import table found"
if [ -n "$own_code" ]; then
    # The functions that the object files leave undefined, undecorated: __imp__MoveFileExW@12 and
    # _strlen are MoveFileExW and strlen.
    called=$(find "$own_code" -name '*.obj' -exec i686-w64-mingw32-nm --undefined-only --just-symbols {} + |
        sed 's/^__imp_//; s/^_//; s/@[0-9]*$//' | sort -u)
    [ -n "$called" ] || note_failure "no object files found under $own_code"
    imports=$(awk -F'!' 'NR == FNR { called[$0]; next } $2 in called' <(echo "$called") <(echo "$imports"))
    echo "$program: only the imports of the code built under $own_code are checked, not those of this mingw-w64's run-time"
fi
allowed=$(grep -v '^#' "$list" | cut -f1 | sort -u)
unlisted=$(comm -23 <(echo "$imports") <(echo "$allowed"))
for import in $unlisted; do
    note_failure "imports $import, which is not on $(basename "$list")"
done
echo "$program: $(grep -c . <<<"$imports") imports, $(wc -w <<<"$unlisted") not on the list"

# The lowest Windows that the header asks for, as major.minor: at most 5.0 (Windows 2000).
for field in OSystem Subsystem; do
    major=$(sed -n "s/^Major${field}Version\t//p" <<<"$header")
    minor=$(sed -n "s/^Minor${field}Version\t//p" <<<"$header")
    [ $((major * 100 + minor)) -le 500 ] || note_failure "its header's ${field} version $major.$minor is later than Windows 2000 (5.0)"
done

# The manifest as embedded, from its root element to its end.
manifest=$(sed -n '/<assembly xmlns/,/<\/assembly>/p' "$program" | sed 's/^.*<assembly /<assembly /')
if [ -z "$manifest" ]; then
    note_failure "no manifest found"
else
    xmllint --noout - <<<"$manifest" || note_failure "its manifest is not well-formed XML"
    twice=$(grep -o 'xmlns\(:[A-Za-z0-9_]*\)\?="[^"]*"' <<<"$manifest" | sed 's/^[^"]*//' | sort | uniq -d)
    [ -z "$twice" ] || note_failure "its manifest declares a namespace more than once: $twice"
    # An element outside asm.v1 without a prefix that is in its parent's namespace inherits it.
    inherited=$(xmllint --xpath "//*[namespace-uri() != 'urn:schemas-microsoft-com:asm.v1' and not(contains(name(), ':'))
    and namespace-uri() = namespace-uri(..)]" - <<<"$manifest" 2>/dev/null || true)
    [ -z "$inherited" ] || note_failure "an element of its manifest outside asm.v1 does not name its namespace: $inherited"
fi
exit $status
