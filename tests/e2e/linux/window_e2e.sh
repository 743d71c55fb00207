#!/usr/bin/env bash
# End to end: the built program in a temporary folder, in an Xvfb display of its own, driven
# from outside with xdotool as a player would.
# Usage: window_e2e.sh SCENARIO PROGRAM CLOSE_WINDOW [OPTION...]
#   list-absent, list-present, scaled: started in the game folder
#   keyboard: started in the game folder, a box ticked and OK pressed with keys only
#   game-folder: the game folder ("ФлэтАут 2") given on the command line, after the OPTIONs
#   chooser-pick, chooser-cancel: started with --choose-folder, the folder picked or not
#   open-with-missing: started from the desktop (--choose-folder) on a folder that is not there
set -euo pipefail
. "$(dirname "$0")/../../../scripts/lib.sh"

# A session bus of its own, on which the accessibility bus starts when the program asks for it:
# the tests read a message's text from the program's accessibility tree, as a screen reader does.
# The accessibility bus's socket goes into a runtime folder of its own, so that tests side by
# side never share one.
if [ -z "${window_e2e_session:-}" ]; then
    runtime=$(mktemp -d)
    status=0
    window_e2e_session=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

scenario=$1 program=$2 close_window=$3
options=("${@:4}")

# Polls a command for up to ten seconds.
wait_for() {
    local deadline=$((SECONDS + 10))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

xvfb_pid="" program_pid="" folder=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$folder" ] && rm -rf "$folder"
}
trap cleanup EXIT

source "$(dirname "$0")/xvfb.sh"
start_xvfb || fail "Xvfb did not start"

folder=$(mktemp -d)
cd "$folder"
# Where the list is, and what the program is started with.
game=.
arguments=()

visible_windows() { xdotool search --onlyvisible --name '^Trulvane$' 2>/dev/null || true; }
window_count_is() { [ "$(visible_windows | wc -l)" -eq "$1" ]; }
size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
corner_of() { xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}'; }
# Presses Enter in a message box: its OK button is the default one.
dismiss() { xdotool windowfocus --sync "$1" key Return; }

# The program's accessibility tree, read over AT-SPI: the accessibility bus, and on it the
# program, the only one that the registry lists.
accessibility_bus="" accessible_program=""
find_accessible_program() {
    accessibility_bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress | sed "s/^('\(.*\)',)$/\1/")
    accessible_program=$(gdbus call --address "$accessibility_bus" --dest org.a11y.atspi.Registry \
        --object-path /org/a11y/atspi/accessible/root --method org.a11y.atspi.Accessible.GetChildren |
        grep -o "':[0-9.]*'" | tr -d "'")
    [ -n "$accessible_program" ]
}
accessible() {
    gdbus call --address "$accessibility_bus" --dest "$accessible_program" --object-path "$1" --method "${@:2}"
}
children_of() { accessible "$1" org.a11y.atspi.Accessible.GetChildren | grep -o "'/[^']*'" | tr -d "'"; }
role_of() { accessible "$1" org.a11y.atspi.Accessible.GetRoleName | sed "s/^('\(.*\)',)$/\1/"; }
name_of() {
    accessible "$1" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name | sed "s/^(<'\(.*\)'>,)$/\1/"
}
# The text of each message box up: the names of its labels that have one.
message_texts() {
    local window control
    for window in $(children_of /org/a11y/atspi/accessible/root); do
        [ "$(role_of "$window")" = "alert message" ] || continue
        for control in $(children_of "$window"); do
            if [ "$(role_of "$control")" = label ]; then name_of "$control"; fi
        done
    done | grep .
}
message_is() { [ "$(message_texts)" = "$1" ]; }
expect_message() {
    [ -n "$accessible_program" ] || wait_for find_accessible_program || fail "the program is not on the accessibility bus"
    wait_for message_is "$1" || fail "the message box says \"$(message_texts)\", not \"$1\""
}

client_size=242x152
main_window() { for window in $(visible_windows); do [ "$(size_of "$window")" = "$client_size" ] && echo "$window"; done; }
main_window_shown() { [ -n "$(main_window)" ]; }
# A click in the middle of a control, at its designed place in the client area.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
click_checkbox2() { click_at "$1" 16 68; }
click_ok() { click_at "$1" 120 125; }
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
chooser() { xdotool search --onlyvisible --name 'Choose the FlatOut 2 folder' 2>/dev/null || true; }
chooser_shown() { [ -n "$(chooser)" ]; }

case "$scenario" in
list-absent) ;;
list-present | keyboard) printf 'patch1.bfs\r\nBOOMmod.bfs' >./patch ;;
# A screen set to twice the design's density: Qt scales the whole window.
scaled)
    printf 'patch1.bfs\r\nBOOMmod.bfs' >./patch
    export QT_SCALE_FACTOR=2
    client_size=484x304
    ;;
game-folder | chooser-pick | chooser-cancel | open-with-missing)
    game="ФлэтАут 2"
    # xdotool types letters outside the keyboard map by remapping a key for each, which a busy
    # machine can race: the folder typed into the chooser is named in ASCII.
    [ "$scenario" = chooser-pick ] && game="FlatOut 2"
    mkdir "$game"
    printf 'patch1.bfs\r\nBOOMmod.bfs' >"$game/patch"
    case "$scenario" in
    game-folder) arguments=("${options[@]}" "$game") ;;
    open-with-missing) arguments=(--choose-folder "$game (gone)") ;;
    *) arguments=(--choose-folder) ;;
    esac
    ;;
*) fail "unknown scenario $scenario" ;;
esac

"$program" "${arguments[@]}" &
program_pid=$!

# The program ends by itself with this status, and the game folder is as it was.
expect_end_untouched() {
    wait_for program_ended || fail "the program went on"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq "$1" ] || fail "the program ended with status $status"
    [ "$(ls -A)" = "$game" ] && [ "$(ls -A "$game")" = patch ] || fail "the folder changed: $(ls -AR)"
    [ "$(cat "$game/patch")" = $'patch1.bfs\r\nBOOMmod.bfs' ] || fail "the list changed: $(od -c "$game/patch")"
    echo "passed: $scenario"
    exit 0
}

if [ "$scenario" = open-with-missing ]; then
    # Nobody reads standard error on the desktop: the refusal comes in a box, and no window.
    wait_for window_count_is 1 || fail "no error box"
    box=$(visible_windows)
    [ "$(size_of "$box")" != "$client_size" ] || fail "the main window was shown"
    dismiss "$box"
    expect_end_untouched 2
fi

if [[ "$scenario" == chooser-* ]]; then
    wait_for chooser_shown || fail "no folder chooser"
    [ -z "$(main_window)" ] || fail "the main window came before the folder chooser"
    if [ "$scenario" = chooser-cancel ]; then
        xdotool windowfocus --sync "$(chooser)" key Escape
        expect_end_untouched 0
    fi
    # The chooser's own line for a folder's name, then Enter.
    xdotool windowfocus --sync "$(chooser)" type --delay 20 "$folder/$game"
    xdotool key Return
fi

if [ "$scenario" = list-absent ]; then
    # The message comes first, alone: the main window is not mapped yet.
    wait_for window_count_is 1 || fail "no message box at start-up"
    sleep 0.3
    window_count_is 1 || fail "the main window mapped while the message was up"
    box=$(visible_windows)
    [ "$(size_of "$box")" != "$client_size" ] || fail "the main window came before the message"
    expect_message "Файл patch не существует"
    dismiss "$box"
fi

wait_for main_window_shown || fail "the main window did not map"
main=$(main_window)
[ "$(corner_of "$main")" = 0,0 ] || fail "the window is at $(corner_of "$main"), not the top-left corner"
window_count_is 1 || fail "a message box is up beside the main window"

# The icon, for taskbars that do not match the window to its desktop entry, set right after the
# window maps: the width and height of each size, then its pixels.
icon_property() { xprop -id "$main" -notype 32c _NET_WM_ICON; }
has_icon() { [[ "$(icon_property)" == "_NET_WM_ICON = "* ]]; }
wait_for has_icon || fail "the window has no icon: $(icon_property)"
read -r -a icon <<<"$(icon_property | sed 's/^[^=]*= *//; s/,//g')"
[ "${icon[0]}" -gt 0 ] && [ "${icon[0]}" = "${icon[1]}" ] || fail "the window's icon is ${icon[0]}x${icon[1]}"
[ "${#icon[@]}" -ge $((2 + icon[0] * icon[1])) ] || fail "the window's icon has too few pixels"

# After OK: the message, the list's bytes; then the message dismissed.
expect_saved() {
    wait_for window_count_is 2 || fail "no message after OK"
    [ "$(cat "$game/patch")" = "$1" ] || fail "wrote $(od -c "$game/patch")"
    expect_message "Готово!"
    for window in $(visible_windows); do [ "$window" = "$main" ] || dismiss "$window"; done
    wait_for window_count_is 1 || fail "the message did not go away"
}

tick_second_and_save() {
    click_checkbox2 "$main"
    click_ok "$main"
    expect_saved "$1"
}

expected=$'patch1.bfs\r\nBOOMmod.bfs'
if [ "$scenario" = list-absent ]; then
    expected=$'patch1.bfs\r\nRealistic_dynamic_objects.bfs'
    tick_second_and_save "$expected"
    # A tick that is not saved: closing must not write it.
    click_checkbox2 "$main"
elif [ "$scenario" = keyboard ]; then
    # The focus starts on the first box: Tab to the second, tick it, Tab on to OK, Enter; then
    # the keypad's Enter on OK, which has the focus again after the message.
    expected=$'patch1.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs'
    xdotool windowfocus --sync "$main" key --delay 50 Tab space Tab Tab Return
    expect_saved "$expected"
    xdotool windowfocus --sync "$main" key KP_Enter
    expect_saved "$expected"
elif [ "$game" != . ]; then
    # The list in the given folder is the one read and written.
    expected=$'patch1.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs'
    tick_second_and_save "$expected"
fi

"$close_window" "$main"
wait_for program_ended || fail "the program went on after its window was closed"
wait "$program_pid" || fail "the program ended with status $?"
program_pid=""
[ "$(cat "$game/patch")" = "$expected" ] || fail "closing changed the list: $(od -c "$game/patch")"
[ "$(ls -A "$game")" = patch ] || fail "left behind: $(ls -A "$game")"
[ "$game" = . ] || [ "$(ls -A)" = "$game" ] || fail "written outside the game folder: $(ls -A)"
echo "passed: $scenario"
