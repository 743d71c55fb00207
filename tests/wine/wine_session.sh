#!/usr/bin/env bash
# The Wine tests' session: a prefix of their own and an Xvfb display (from :81 to :85 unless
# WINE_TEST_DISPLAYS lists other numbers), a copy of the prefix without the common item dialog, as
# Windows 2000 and XP are, and a copy whose screen is at 144 dpi.
# Usage: wine_session.sh start [--without-copies] | run [--without-item-dialog | --at-144-dpi] program.exe [arguments...] | stop
# (--without-copies: the prefix alone, for programs that need neither copy.)
# Needs WINE (the Wine loader: wine64, or wine where the prefix is 32-bit) and WINE_TEST_HOME (a
# folder for the prefixes and the display).
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 1
: "${WINE:?}" "${WINE_TEST_HOME:?}"
displays=${WINE_TEST_DISPLAYS:-81 82 83 84 85}
export WINEPREFIX=$WINE_TEST_HOME/prefix
. "$(dirname "$0")/wine_prefix.sh"
wineserver=$(dirname "$WINE")/wineserver
log=$WINE_TEST_HOME/session.log
prefix_without_item_dialog=$WINE_TEST_HOME/prefix-without-item-dialog
prefix_at_144_dpi=$WINE_TEST_HOME/prefix-at-144-dpi
item_dialog_class='{DC1C5A9C-E88A-4dde-A5A1-60F82A20AEF7}'

alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }

start_display() {
    local number lock
    for number in $displays; do
        lock=/tmp/.X$number-lock
        if [ -e "$lock" ]; then
            alive "$(tr -d ' ' <"$lock")" && continue
            rm -f "$lock" "/tmp/.X11-unix/X$number"
        fi
        # Detached from CTest's output, which would otherwise wait for the display to end.
        Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp </dev/null >>"$log" 2>&1 &
        echo $! >"$WINE_TEST_HOME/xvfb.pid"
        for _ in $(seq 50); do
            [ -S "/tmp/.X11-unix/X$number" ] && {
                echo ":$number" >"$WINE_TEST_HOME/display"
                return 0
            }
            alive "$(cat "$WINE_TEST_HOME/xvfb.pid")" || break
            sleep 0.1
        done
    done
    echo "no free X display among :${displays// /, :}"
    return 1
}

# A copy of the prefix, made once its server has written the registry out, changed by the given
# function (which gets the copy's folder), and put in place only once complete and written out.
# Usage: make_prefix_copy FOLDER FUNCTION
make_prefix_copy() {
    local folder=$1 change=$2 copy=$1.partial
    [ -f "$folder/system.reg" ] && return 0
    echo "Making $folder"
    rm -rf "$copy"
    cp -a "$WINEPREFIX" "$copy"
    "$change" "$copy"
    WINEPREFIX=$copy "$wineserver" -w
    mv "$copy" "$folder"
}

# The item dialog's class is taken out for 64-bit and 32-bit programs alike.
take_out_item_dialog() {
    local copy=$1 key
    for key in "HKLM\\Software\\Classes\\CLSID\\$item_dialog_class" "HKLM\\Software\\Classes\\Wow6432Node\\CLSID\\$item_dialog_class"; do
        if WINEPREFIX=$copy "$WINE" reg query "$key" </dev/null >>"$log" 2>&1; then
            WINEPREFIX=$copy "$WINE" reg delete "$key" /f </dev/null >>"$log" 2>&1
        fi
    done
    if WINEPREFIX=$copy "$WINE" reg query "HKCR\\CLSID\\$item_dialog_class" </dev/null >>"$log" 2>&1; then
        echo "the item dialog's class is still registered in $copy"
        return 1
    fi
}

# Wine 10 reads the screen's dpi once, when its server starts (Wine 8 whenever a program starts):
# written into the copy before the server that runs the tests starts, it holds for both.
set_screen_to_144_dpi() {
    local copy=$1
    WINEPREFIX=$copy "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
        </dev/null >>"$log" 2>&1
}

# The servers and display of a session, ended.
end_session() {
    local prefix pid
    for prefix in "$WINEPREFIX" "$prefix_without_item_dialog" "$prefix_at_144_dpi"; do
        WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    done
    pid=$(cat "$WINE_TEST_HOME/xvfb.pid" 2>/dev/null || true)
    if alive "$pid"; then kill "$pid"; fi
    rm -f "$WINE_TEST_HOME/xvfb.pid" "$WINE_TEST_HOME/display"
}

case ${1:-} in
start)
    mkdir -p "$WINE_TEST_HOME"
    # A session killed before its stop leaves its servers running, and the wait for the prefix's
    # server to write the registry out would never end.
    end_session
    : >"$log"
    start_display
    export DISPLAY
    DISPLAY=$(cat "$WINE_TEST_HOME/display")
    make_prefix "$log"
    "$wineserver" -w
    prefixes=("$WINEPREFIX")
    if [ "${2:-}" != --without-copies ]; then
        make_prefix_copy "$prefix_without_item_dialog" take_out_item_dialog
        make_prefix_copy "$prefix_at_144_dpi" set_screen_to_144_dpi
        prefixes+=("$prefix_without_item_dialog" "$prefix_at_144_dpi")
    fi
    # Kept running until stop, so that each program starts without waiting for them (and so that
    # no server started by a test holds CTest's output open).
    for prefix in "${prefixes[@]}"; do
        WINEPREFIX=$prefix "$wineserver" -p </dev/null >>"$log" 2>&1
    done
    "$WINE" reg query 'HKCU\Software\Wine\X11 Driver' </dev/null >>"$log" 2>&1
    echo "Wine ready on $DISPLAY with $WINEPREFIX"
    ;;
run)
    shift
    case ${1:-} in
    --without-item-dialog)
        shift
        export WINEPREFIX=$prefix_without_item_dialog
        ;;
    --at-144-dpi)
        shift
        export WINEPREFIX=$prefix_at_144_dpi
        ;;
    esac
    DISPLAY=$(cat "$WINE_TEST_HOME/display")
    export DISPLAY
    # Wine's own helper processes would inherit CTest's output and keep it open: the program
    # writes to a file, shown as it grows (so that a test stopped at its limit shows what it got
    # to), but for what opens every run and says nothing of the program: Wine's note that it cannot
    # read the root file system's device (drive Z:), GoogleTest's main saying it runs, blank lines.
    output=$(mktemp "$WINE_TEST_HOME/output.XXXXXX")
    "$WINE" "$@" </dev/null >"$output" 2>&1 &
    program=$!
    tail --pid=$program --sleep-interval=0.1 --lines=+1 --follow "$output" |
        sed --unbuffered -e 's/\r$//' -e '/^$/d' -e '/^wine: Read access denied for device .*Z:/d' \
            -e '/^Running main() from g[mt][a-z]*_main\.cc$/d'
    status=0
    wait $program || status=$?
    rm -f "$output"
    exit $status
    ;;
stop)
    end_session
    ;;
*)
    echo "usage: $0 start [--without-copies] | run [--without-item-dialog | --at-144-dpi] program.exe [arguments...] | stop"
    exit 2
    ;;
esac
