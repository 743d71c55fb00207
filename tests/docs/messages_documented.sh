#!/usr/bin/env bash
# Fails when a message that the program can show a player is not explained in the README,
# or, when the Windows program can show it, not in each half of the zip's ReadMe.txt (the
# text under each language's heading); prints each one missing.
# Usage: messages_documented.sh [SOURCE_FOLDER]
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
. "$(dirname "$0")/readme_txt.sh"
check_usage "$#" 0 1
# The character classes below must know Cyrillic letters, whatever the caller's locale.
export LC_ALL=C.UTF-8
cd "${1:-$(dirname "$0")/../..}"

# A message is any string literal in the program's code that holds two words, or one word ending a
# sentence ("Готово!"). A message built from pieces is checked piece by piece, so the pieces may
# be joined in the docs by the file's name or the system's reason.
is_message() { grep -Eq "[[:alpha:]] +[[:alpha:](]|[[:alpha:]][.!?]$" <<<"$1"; }

# Literals of that form that are no message: shown, but as the window's own text or the help's,
# or never shown at all.
not_messages=(
    # the window's label and the folder chooser's caption
    "Программа активизации модов для FlatOut 2"
    "Выберите папку FlatOut 2 / Choose the FlatOut 2 folder"
    # --help's text, which answers the player rather than reporting anything
    "Switches FlatOut 2 mods on and off in the game's list file \"patch\"."
    "Without GAME_FOLDER, ask for it in a folder chooser."
    "The game folder, where \"patch\" is (default: the current folder)."
    "Display this help and exit."
    "Output version information and exit."
    # font names
    "Liberation Sans Narrow"
    "DejaVu Sans Condensed"
    # thrown while the window is made, outside any handler that shows an error: the program ends
    "Cannot register the window class"
    "Cannot create the window"
    "Cannot create the window's controls"
)

# Texts that the program shows but that come from elsewhere: the system's reasons most often met,
# and Qt's refusal of a value. Linux's are for the README only.
from_linux=(
    "Permission denied" "Read-only file system" "No space left on device" "Is a directory"
    "No such file or directory" "Not a directory"
    "Unexpected value after '"
)
# Windows' and Wine's, as Proton gives them on the Steam Deck.
from_windows=(
    "Access is denied" "The process cannot access the file because it is being used by another process"
    "There is not enough space on the disk" "The system cannot find the file specified"
    "The system cannot find the path specified" "The directory name is invalid"
    "Access denied" "Sharing violation" "Disk full" "File not found" "Path not found"
    "Directory name invalid"
)

# The literals of the program's code, one a line, comments, #include lines and the compile-time
# checks (static_assert, never shown) left out. A \n
# in a literal splits it: the message box shows two lines. With "windows", only the code that
# the Windows program is built from.
literals() {
    local linux_only='^$'
    [ "${1-}" = windows ] && linux_only='_posix\.cpp$|^ui/qt/'
    find modactivation ui app -name '*.cpp' -o -name '*.h' | grep -Ev "$linux_only" | sort | xargs cat |
        grep -Ev '^\s*(//|#include|static_assert)' | sed -E 's#(^|\s)//\s.*$##' |
        grep -Eo '"([^"\\]|\\.)*"' | sed -E 's/^"//; s/"$//; s/\\n/\n/g; s/\\"/"/g; s/\\\\/\\/g'
}

# Line breaks and runs of spaces count as one space: the docs wrap long messages.
flat() { tr '\r\n' '  ' | tr -s ' '; }
readme=$(flat <README.md)
halves=()
for heading in "${readme_txt_headings[@]}"; do
    half=$(readme_txt_half "$heading")
    halves+=("$(flat <<<"$half")")
done

checked=0 missing=0
trimmed() { tr -s ' ' <<<"$1" | sed -E 's/^ +//; s/ +$//'; }
in_readme() {
    local text
    text=$(trimmed "$1")
    checked=$((checked + 1))
    grep -qF -- "$text" <<<"$readme" && return
    echo "missing from README.md: $text"
    missing=$((missing + 1))
}
# In each half, the Russian and the English.
in_readme_txt() {
    local text i
    text=$(trimmed "$1")
    for i in "${!halves[@]}"; do
        checked=$((checked + 1))
        grep -qF -- "$text" <<<"${halves[i]}" && continue
        echo "missing from $readme_txt's half under ${readme_txt_headings[i]}: $text"
        missing=$((missing + 1))
    done
}

messages() {
    local literal excluded
    while IFS= read -r literal; do
        is_message "$literal" || continue
        for excluded in "${not_messages[@]}"; do [ "$literal" = "$excluded" ] && continue 2; done
        printf '%s\n' "$literal"
    done < <(literals "$@" | sort -u)
}

while IFS= read -r text; do in_readme "$text"; done < <(messages)
while IFS= read -r text; do in_readme_txt "$text"; done < <(messages windows)
for text in "${from_linux[@]}" "${from_windows[@]}"; do in_readme "$text"; done
for text in "${from_windows[@]}"; do in_readme_txt "$text"; done

echo "$checked texts checked, $missing missing"
[ "$checked" -gt 0 ] && [ "$missing" -eq 0 ]
