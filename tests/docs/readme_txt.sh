# shellcheck shell=bash
# The zip's ReadMe.txt, as the docs' checks read it: a half for each language, each the text under
# a heading of its own (a line underlined with "=") up to the next such heading. Sourced by those
# checks; paths are from the source folder.
readme_txt=packaging/windows/ReadMe.txt
# shellcheck disable=SC2034 # the halves' headings, which the checks that source this go through
readme_txt_headings=("По-русски" "English")

# Prints the half under HEADING without its CRs, and fails where the file has no such half.
# Usage: readme_txt_half HEADING
readme_txt_half() {
    local half
    half=$(tr -d '\r' <"$readme_txt" | awk -v heading="$1" '
        { line[NR] = $0 }
        END {
            for (i = 1; i <= NR; i++) {
                if (line[i] != "" && line[i + 1] ~ /^=+$/) {
                    if (inside) exit
                    inside = line[i] == heading
                    i++
                } else if (inside) print line[i]
            }
        }')
    [ -n "${half//[[:space:]]/}" ] || fail "$readme_txt has no text under the heading $1"
    printf '%s\n' "$half"
}
