#!/usr/bin/env bash
# Fails when a text that lists the known mods for players leaves one out: a text that names a
# caption of the table names every caption, and one that names an archive names every archive.
# Each text names one or the other. The zip's ReadMe.txt keeps Windows' line ends (CR LF), which
# Notepad before Windows 10 needs. Prints each name missing.
# Usage: mods_documented.sh SOURCE_FOLDER TABLE_PROGRAM   (TABLE_PROGRAM: known_mods_table)
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 2 2
cd "$1"
table=$("$2")
[ -n "$table" ] || fail "$2 printed no mod"
texts=(README.md packaging/linux/trulvane.h2m packaging/linux/trulvane.metainfo.xml.in debian/control
    packaging/windows/ReadMe.txt)

missing=0
# Usage: names_all TEXT KIND NAME...   (KIND: caption or archive)
names_all() {
    local text=$1 kind=$2 name named=() unnamed=()
    shift 2
    for name in "$@"; do
        # Whole: the caption BOOMmod is not named by the archive BOOMmod.bfs.
        if grep -qP -- "(?<![\\w.])\\Q$name\\E(?![\\w.])" "$text"; then named+=("$name"); else unnamed+=("$name"); fi
    done
    [ ${#named[@]} -gt 0 ] || return 1
    for name in "${unnamed[@]}"; do
        echo "FAIL: $text names mods by their ${kind}s, but not $name" >&2
        missing=$((missing + 1))
    done
}
mapfile -t captions < <(cut -f1 <<<"$table")
mapfile -t archives < <(cut -f2 <<<"$table")
for text in "${texts[@]}"; do
    names=0
    names_all "$text" caption "${captions[@]}" && names=1
    names_all "$text" archive "${archives[@]}" && names=1
    [ "$names" -eq 1 ] || {
        echo "FAIL: $text names no known mod" >&2
        missing=$((missing + 1))
    }
done
if grep -qv $'\r$' packaging/windows/ReadMe.txt; then
    echo "FAIL: packaging/windows/ReadMe.txt has a line that does not end in CR LF" >&2
    missing=$((missing + 1))
fi
echo "${#texts[@]} texts checked against ${#captions[@]} mods, $missing missing"
[ "$missing" -eq 0 ]
