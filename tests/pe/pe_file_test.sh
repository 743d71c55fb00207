#!/usr/bin/env bash
# Shows that pe_file.py reads back what the linker wrote, for 32-bit (PE32) and 64-bit (PE32+)
# programs alike. Each is linked without the C run-time, so that its imports are exactly these: from
# a made-up DLL one function by name and one by ordinal alone, from another one by name; and with a
# given date, subsystem and Windows versions. A damaged program must fail, not read as one without
# imports.
# Usage: pe_file_test.sh
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 0 0
# sort orders the lists as the expected ones are written.
export LC_ALL=C
pe_file=$(cd "$(dirname "$0")" && pwd)/pe_file.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '%s\n' 'LIBRARY made_up.dll' EXPORTS 'by_name @9' 'by_ordinal @7 NONAME' >made_up.def
printf '%s\n' 'LIBRARY other.dll' EXPORTS 'other @3' >other.def
echo 'void by_name(void); void by_ordinal(void); void other(void);
void entry(void) { by_name(); by_ordinal(); other(); }' >entry.c
imports=$(printf '%s\t%s\n' made_up.dll by_name made_up.dll '#7' other.dll other | sort)

status=0
# Usage: expect WHAT EXPECTED ACTUAL
expect() {
    if [ "$2" = "$3" ]; then
        echo "$program: $1 as linked"
    else
        printf '%s: %s read as\n%s\nnot as linked:\n%s\n' "$program" "$1" "$3" "$2"
        status=1
    fi
}

# Usage: refused FILE    its imports must not be read
refused() {
    local reason
    if reason=$("$pe_file" imports "$1" 2>&1); then
        echo "$1: read without a complaint"
        status=1
    elif [[ "$reason" != "$1: "* ]]; then
        echo "$1: refused without the reader's reason: $reason"
        status=1
    else
        echo "refused: $reason"
    fi
}

# Target, the format's name, the entry point's symbol (32-bit symbols start with an underscore),
# and the subsystem that the program is linked for.
for build in 'i686 pei-i386 _entry windows 2 GUI' 'x86_64 pei-x86-64 entry console 3 CUI'; do
    read -r target format entry subsystem number kind <<<"$build"
    program=$target.exe
    "$target-w64-mingw32-dlltool" -d made_up.def -l libmade_up.a
    "$target-w64-mingw32-dlltool" -d other.def -l libother.a
    SOURCE_DATE_EPOCH=1234567890 "$target-w64-mingw32-gcc" -nostdlib -Wl,-e,"$entry" entry.c -L. -lmade_up -lother \
        -Wl,--subsystem,"$subsystem":5.2,--major-os-version,6,--minor-os-version,1 -o "$program"

    header=$(
        printf '%s\t%s\n' Format "$format" TimeDateStamp 1234567890 \
            MajorOSystemVersion 6 MinorOSystemVersion 1 MajorSubsystemVersion 5 MinorSubsystemVersion 2
        printf 'Subsystem\t%08d\t(Windows %s)\n' "$number" "$kind"
    )
    expect header "$header" "$("$pe_file" header "$program")"
    expect DLLs "$(printf '%s\n' made_up.dll other.dll)" "$("$pe_file" dlls "$program" | sort)"
    expect imports "$imports" "$("$pe_file" imports "$program" | sort)"

    # Its headers alone: the first 1024 bytes, where the linker starts the first section.
    head -c 1024 "$program" >"headers-$program"
    refused "headers-$program"
done
refused entry.c
exit $status
