#!/usr/bin/env bash
# Fails when the two halves of the zip's ReadMe.txt, one for each language, do not give the same
# facts where a machine can tell: each half names every known mod's caption and archive (whole,
# letter case included), every place of the game folder that the README names (its usual places),
# and every place under steamapps that the other half names. A placeholder (<the card's name>)
# matches any other (<имя карты>). The messages are checked half by half in
# messages_documented.sh. Prints each fact that a half lacks.
# Usage: halves_agree.sh SOURCE_FOLDER TABLE_PROGRAM   (TABLE_PROGRAM: known_mods_table)
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
. "$(dirname "$0")/readme_txt.sh"
check_usage "$#" 2 2
# The character classes below must know Cyrillic letters, whatever the caller's locale.
export LC_ALL=C.UTF-8
table=$("$2")
[ -n "$table" ] || fail "$2 printed no mod"
# The captions, then the archives.
mapfile -t names < <(cut -f1 <<<"$table" && cut -f2 <<<"$table")
cd "$1"

# One line, runs of spaces as one (the text wraps), each placeholder as <>.
flat() { tr '\n' ' ' | tr -s ' ' | sed -E 's/<[^>]*>/<>/g'; }
# The places a text names under steamapps: each run of non-spaces holding steamapps, less the
# punctuation around it (a path's spaces cut it, but alike in both halves).
places() { grep -oE '[^ ]*steamapps[^ ]*' | sed -E 's/^[("«]+//; s/[)".,:;»]+$//' | sort -u; }

# The README's places of the game folder: each quoted path to it, whole.
mapfile -t readme_places < <(grep -o '`[^`]*steamapps.common.FlatOut 2"\?`' README.md | tr -d '`"' |
    sed -E 's/<[^>]*>/<>/g' | sort -u)
[ ${#readme_places[@]} -gt 0 ] || fail "README.md names no place of the game folder"

halves=()
for heading in "${readme_txt_headings[@]}"; do
    half=$(readme_txt_half "$heading")
    halves+=("$(flat <<<"$half")")
done

missing=0
lacks() {
    echo "FAIL: $readme_txt's half under $1 does not name $2 $3" >&2
    missing=$((missing + 1))
}
for i in "${!halves[@]}"; do
    heading=${readme_txt_headings[i]} half=${halves[i]}
    for name in "${names[@]}"; do
        # Whole: BOOMmod.bfs is not named by boommod.bfs, nor the caption BOOMmod by BOOMmod.bfs.
        grep -qP -- "(?<![\\w.])\\Q$name\\E(?![\\w.])" <<<"$half" || lacks "$heading" "the mod" "$name"
    done
    for place in "${readme_places[@]}"; do
        grep -qF -- "$place" <<<"$half" || lacks "$heading" "the README's place" "$place"
    done
    for j in "${!halves[@]}"; do
        [ "$i" -ne "$j" ] || continue
        while IFS= read -r place; do
            places <<<"$half" | grep -qxF -- "$place" || lacks "$heading" "the place that the other half names" "$place"
        done < <(places <<<"${halves[j]}")
    done
done
echo "${#halves[@]} halves checked for $((${#names[@]} / 2)) mods (caption and archive) and ${#readme_places[@]} places of the README, $missing missing"
[ "$missing" -eq 0 ]
