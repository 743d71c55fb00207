#!/usr/bin/env bash
# Fails unless a 32-bit Windows program can load on Windows 2000 SP4 and XP SP2: every function it
# imports is on exported_by_windows_2000.txt, its header asks for no later Windows, and its manifest
# is one that XP SP2's loader reads (Microsoft's KB921337: XP SP2 restarts on a manifest that
# declares a namespace twice; every element outside asm.v1 therefore names its own namespace).
# Usage: check_windows_2000.sh program.exe
set -euo pipefail
# Whatever the locale: awk lower-cases I as i (a Turkish locale does not), and sort and comm order
# the two lists alike.
export LC_ALL=C
program=$1
pe_file=$(dirname "$0")/pe_file.py
list=$(dirname "$0")/exported_by_windows_2000.txt
status=0
fail() { echo "$program: $*"; status=1; }

header=$("$pe_file" header "$program")

# DLL!function for each import, DLL names in lower case as on the list; by ordinal: DLL!#ordinal.
imports=$("$pe_file" imports "$program" | awk -F'\t' '{ print tolower($1) "!" $2 }' | sort -u)
[ -n "$imports" ] || fail "no import table found"
allowed=$(grep -v '^#' "$list" | cut -f1 | sort -u)
unlisted=$(comm -23 <(echo "$imports") <(echo "$allowed"))
for import in $unlisted; do
  fail "imports $import, which is not on $(basename "$list")"
done
echo "$program: $(grep -c . <<<"$imports") imports, $(wc -w <<<"$unlisted") not on the list"

# The lowest Windows that the header asks for, as major.minor: at most 5.0 (Windows 2000).
for field in OSystem Subsystem; do
  major=$(sed -n "s/^Major${field}Version\t//p" <<<"$header")
  minor=$(sed -n "s/^Minor${field}Version\t//p" <<<"$header")
  [ $((major * 100 + minor)) -le 500 ] || fail "its header's ${field} version $major.$minor is later than Windows 2000 (5.0)"
done

# The manifest as embedded, from its root element to its end.
manifest=$(sed -n '/<assembly xmlns/,/<\/assembly>/p' "$program" | sed 's/^.*<assembly /<assembly /')
if [ -z "$manifest" ]; then
  fail "no manifest found"
else
  xmllint --noout - <<<"$manifest" || fail "its manifest is not well-formed XML"
  twice=$(grep -o 'xmlns\(:[A-Za-z0-9_]*\)\?="[^"]*"' <<<"$manifest" | sed 's/^[^"]*//' | sort | uniq -d)
  [ -z "$twice" ] || fail "its manifest declares a namespace more than once: $twice"
  # An element outside asm.v1 without a prefix that is in its parent's namespace inherits it.
  inherited=$(xmllint --xpath "//*[namespace-uri() != 'urn:schemas-microsoft-com:asm.v1' and not(contains(name(), ':'))
    and namespace-uri() = namespace-uri(..)]" - <<<"$manifest" 2>/dev/null || true)
  [ -z "$inherited" ] || fail "an element of its manifest outside asm.v1 does not name its namespace: $inherited"
fi
exit $status
