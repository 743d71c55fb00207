#!/usr/bin/env bash
# End to end: the built program in a temporary folder, in an Xvfb display of its own, driven
# from outside with xdotool as a player would. Each scenario is a function scenario_NAME below,
# named there alone: --list prints the names, one a line, and CMake makes a test of each.
# Usage: window_e2e.sh SCENARIO PROGRAM CLOSE_WINDOW [OPTION...]   or   window_e2e.sh --list
#   (the OPTIONs go before the game folder in game_folder_argument, as the desktop entry gives them;
#   every_mod_listed reads the mod table from the program that KNOWN_MODS_TABLE names)
set -euo pipefail
. "$(dirname "$0")/../../../scripts/lib.sh"
here=$(realpath "$(dirname "$0")")

# Polls a command for up to ten seconds.
wait_for() {
    local deadline=$((SECONDS + 10))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# The list that most scenarios start with: the game's own archive and one mod.
usual_list=$'patch1.bfs\r\nBOOMmod.bfs'
# The list in the folder $game, created with it, or at its place in the current folder.
write_list() {
    [ "$game" = . ] || mkdir -p "$game"
    printf '%s' "$1" >"$game/patch"
}
# The archives of the mod table, in its order, as the program KNOWN_MODS_TABLE prints its rows
# (tests/docs/known_mods_table.cpp: a caption, a tab and an archive a line).
known_archives() {
    "${KNOWN_MODS_TABLE:?every_mod_listed reads the mod table from the program KNOWN_MODS_TABLE names}" | cut -f2
}

program_pid=""
start_program() {
    "$program" "$@" &
    program_pid=$!
}
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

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
expect_accessible_program() {
    [ -n "$accessible_program" ] || wait_for find_accessible_program || fail "the program is not on the accessibility bus"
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
    expect_accessible_program
    wait_for message_is "$1" || fail "the message box says \"$(message_texts)\", not \"$1\""
}
# Each check box of the main window, in the window's order, as "ticked" or "unticked" and its
# name: AT-SPI's state set holds the checked state (4) as a bit of its first word.
check_boxes() {
    local window control state
    for window in $(children_of /org/a11y/atspi/accessible/root); do
        [ "$(role_of "$window")" = frame ] || continue
        for control in $(children_of "$window"); do
            [ "$(role_of "$control")" = "check box" ] || continue
            state=$(accessible "$control" org.a11y.atspi.Accessible.GetState | sed 's/^(\[uint32 \([0-9]*\).*/\1/')
            if ((state >> 4 & 1)); then echo -n "ticked "; else echo -n "unticked "; fi
            name_of "$control"
        done
    done
}

client_size=242x152
main_window() { for window in $(visible_windows); do [ "$(size_of "$window")" = "$client_size" ] && echo "$window"; done; }
main_window_shown() { [ -n "$(main_window)" ]; }
# What mapped in place of the main window: the sizes of the windows that are up.
what_mapped() {
    local window sizes=()
    for window in $(visible_windows); do sizes+=("$(size_of "$window")"); done
    case ${#sizes[@]} in
    0) echo "the main window did not map" ;;
    1) echo "the main window mapped at ${sizes[0]}, expected $client_size" ;;
    *) echo "${#sizes[@]} windows mapped, at ${sizes[*]}, none at the main window's $client_size" ;;
    esac
}
# A click in the middle of a control, at its designed place in the client area.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
click_checkbox2() { click_at "$1" 16 68; }
click_ok() { click_at "$1" 120 125; }
chooser() { xdotool search --onlyvisible --name 'Choose the FlatOut 2 folder' 2>/dev/null || true; }
chooser_shown() { [ -n "$(chooser)" ]; }

# The main window, mapped alone at its designed size in the top-left corner, with its icon, for
# taskbars that do not match the window to its desktop entry, set right after the window maps:
# the width and height of each size, then its pixels. Sets main.
main=""
icon_property() { xprop -id "$main" -notype 32c _NET_WM_ICON; }
has_icon() { [[ "$(icon_property)" == "_NET_WM_ICON = "* ]]; }
main_window_or_end() { main_window_shown || program_ended; }
expect_main_window() {
    wait_for main_window_or_end || fail "$(what_mapped)"
    if ! main_window_shown; then
        local status=0
        wait "$program_pid" || status=$?
        program_pid=""
        fail "the program ended with status $status, and its main window did not map"
    fi
    main=$(main_window)
    [ "$(corner_of "$main")" = 0,0 ] || fail "the window is at $(corner_of "$main"), not the top-left corner"
    window_count_is 1 || fail "a message box is up beside the main window"
    wait_for has_icon || fail "the window has no icon: $(icon_property)"
    local icon
    read -r -a icon <<<"$(icon_property | sed 's/^[^=]*= *//; s/,//g')"
    [ "${icon[0]}" -gt 0 ] && [ "${icon[0]}" = "${icon[1]}" ] || fail "the window's icon is ${icon[0]}x${icon[1]}"
    [ "${#icon[@]}" -ge $((2 + icon[0] * icon[1])) ] || fail "the window's icon has too few pixels"
}

# After OK: the message, the list's bytes; then the message dismissed.
expect_saved() {
    wait_for window_count_is 2 || fail "no message after OK"
    [ "$(cat "$game/patch")" = "$1" ] || fail "wrote $(od -c "$game/patch")"
    expect_message "Готово!"
    local window
    for window in $(visible_windows); do [ "$window" = "$main" ] || dismiss "$window"; done
    wait_for window_count_is 1 || fail "the message did not go away"
}
tick_second_and_save() {
    click_checkbox2 "$main"
    click_ok "$main"
    expect_saved "$1"
}

# The main window closed: the program ends with status 0, the list holds these bytes, and nothing
# else was written.
close_and_expect() {
    "$close_window" "$main"
    wait_for program_ended || fail "the program went on after its window was closed"
    wait "$program_pid" || fail "the program ended with status $?"
    program_pid=""
    [ "$(cat "$game/patch")" = "$1" ] || fail "closing changed the list: $(od -c "$game/patch")"
    [ "$(ls -A "$game")" = patch ] || fail "left behind: $(ls -A "$game")"
    [ "$game" = . ] || [ "$(ls -A)" = "${game%%/*}" ] || fail "written outside the game folder: $(ls -A)"
}

# The program ends by itself with this status, and the game folder is as it was.
expect_end_untouched() {
    wait_for program_ended || fail "the program went on"
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq "$1" ] || fail "the program ended with status $status"
    [ "$(ls -A)" = "$game" ] && [ "$(ls -A "$game")" = patch ] || fail "the folder changed: $(ls -AR)"
    [ "$(cat "$game/patch")" = "$usual_list" ] || fail "the list changed: $(od -c "$game/patch")"
}

# The scenarios. Each starts in an empty folder of its own; the list is in $game, the current
# folder unless the scenario names another.
game=.

# The message comes first, alone: the main window is not mapped yet. The list that OK writes
# then is a new one.
scenario_list_absent() {
    start_program
    wait_for window_count_is 1 || fail "no message box at start-up"
    sleep 0.3
    window_count_is 1 || fail "the main window mapped while the message was up"
    local box
    box=$(visible_windows)
    [ "$(size_of "$box")" != "$client_size" ] || fail "the main window came before the message"
    expect_message "Файл patch не существует"
    dismiss "$box"
    expect_main_window
    local expected=$'patch1.bfs\r\nRealistic_dynamic_objects.bfs'
    tick_second_and_save "$expected"
    # A tick that is not saved: closing must not write it.
    click_checkbox2 "$main"
    close_and_expect "$expected"
}

scenario_list_present() {
    write_list "$usual_list"
    start_program
    expect_main_window
    close_and_expect "$usual_list"
}

# Every archive of the mod table on the list: every box ticked, and OK writes them all back.
scenario_every_mod_listed() {
    local archives list
    mapfile -t archives < <(known_archives)
    [ ${#archives[@]} -gt 0 ] || fail "$KNOWN_MODS_TABLE printed no mod"
    list=patch1.bfs$(printf '\r\n%s' "${archives[@]}")
    write_list "$list"
    start_program
    expect_main_window
    expect_accessible_program
    local boxes
    boxes=$(check_boxes)
    [ "$(grep -c '^ticked ' <<<"$boxes")" -eq ${#archives[@]} ] && [ "$(wc -l <<<"$boxes")" -eq ${#archives[@]} ] ||
        fail "the list names the ${#archives[@]} mods of the table, and the window's boxes are:
$boxes"
    click_ok "$main"
    expect_saved "$list"
    close_and_expect "$list"
}

# The focus starts on the first box: Tab to the second, tick it, Tab on to OK, Enter; then the
# keypad's Enter on OK, which has the focus again after the message.
scenario_keyboard() {
    write_list "$usual_list"
    start_program
    expect_main_window
    local expected=$'patch1.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs'
    xdotool windowfocus --sync "$main" key --delay 50 Tab space Tab Tab Return
    expect_saved "$expected"
    xdotool windowfocus --sync "$main" key KP_Enter
    expect_saved "$expected"
    close_and_expect "$expected"
}

# A screen at 144 dpi, one and a half times the design's density: Qt scales the whole window.
scenario_screen_at_144_dpi() {
    export QT_SCALE_FACTOR=1.5
    client_size=363x228
    write_list "$usual_list"
    start_program
    expect_main_window
    close_and_expect "$usual_list"
}

# The list in the given folder is the one read and written.
scenario_game_folder_argument() {
    game="ФлэтАут 2"
    write_list "$usual_list"
    start_program "${options[@]}" "$game"
    expect_main_window
    local expected=$'patch1.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs'
    tick_second_and_save "$expected"
    close_and_expect "$expected"
}

# Started with --choose-folder: the chooser comes before the main window.
expect_chooser() {
    start_program --choose-folder
    wait_for chooser_shown || fail "no folder chooser"
    [ -z "$(main_window)" ] || fail "the main window came before the folder chooser"
}

scenario_folder_chooser_picked() {
    # xdotool types letters outside the keyboard map by remapping a key for each, which a busy
    # machine can race: the folder typed into the chooser is named in ASCII.
    game="FlatOut 2"
    write_list "$usual_list"
    expect_chooser
    # The chooser's own line for a folder's name, then Enter.
    xdotool windowfocus --sync "$(chooser)" type --delay 20 "$folder/$game"
    xdotool key Return
    expect_main_window
    local expected=$'patch1.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs'
    tick_second_and_save "$expected"
    close_and_expect "$expected"
}

# Started from the desktop, the game in a second Steam library that Steam's list names: the
# chooser opens on the game's folder, so that Enter (its Choose button) takes it.
scenario_folder_chooser_on_the_game() {
    game="library/steamapps/common/FlatOut 2"
    write_list "$usual_list"
    steam_home=$(mktemp -d)
    local steam=$steam_home/.local/share/Steam
    mkdir -p "$steam/steamapps/common"
    printf '"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n\t"1"\n\t{\n\t\t"path"\t\t"%s"\n\t}\n}\n' \
        "$steam" "$folder/library" >"$steam/steamapps/libraryfolders.vdf"
    export HOME=$steam_home
    expect_chooser
    xdotool windowfocus --sync "$(chooser)" key Return
    expect_main_window
    local expected=$'patch1.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs'
    tick_second_and_save "$expected"
    close_and_expect "$expected"
}

scenario_folder_chooser_cancelled() {
    game="ФлэтАут 2"
    write_list "$usual_list"
    expect_chooser
    xdotool windowfocus --sync "$(chooser)" key Escape
    expect_end_untouched 0
}

# Started from the desktop (--choose-folder) on a folder that is not there. Nobody reads standard
# error on the desktop: the refusal comes in a box, and no window.
scenario_open_with_missing_folder() {
    game="ФлэтАут 2"
    write_list "$usual_list"
    start_program --choose-folder "$game (gone)"
    wait_for window_count_is 1 || fail "no error box"
    local box
    box=$(visible_windows)
    [ "$(size_of "$box")" != "$client_size" ] || fail "the main window was shown"
    dismiss "$box"
    expect_end_untouched 2
}

scenarios() { declare -F | sed -n 's/^declare -f scenario_//p'; }
if [ "${1:-}" = --list ]; then
    scenarios
    exit 0
fi
check_usage "$#" 3
scenario=$1 program=$2 close_window=$3
options=("${@:4}")
declare -F "scenario_$scenario" >/dev/null || fail "no scenario $scenario; the scenarios: $(scenarios | paste -sd ' ')"

# A session bus of its own, on which the accessibility bus starts when the program asks for it:
# the tests read a message's text from the program's accessibility tree, as a screen reader does.
# The accessibility bus's socket goes into a runtime folder of its own, so that tests side by
# side never share one. What the buses say of their own work is left out of the test's output:
# each service they start, and, where root's limit of open files is below what dbus-daemon asks
# (as in a container), that it could not raise it.
if [ -z "${window_e2e_session:-}" ]; then
    runtime=$(mktemp -d)
    status=0
    window_e2e_session=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- bash "$0" "$@" 2>&1 |
        sed -u -E '/^dbus-daemon\[[0-9]+\]: .*(Failed to set fd limit|ctivat(ing|ed) service)/d
            /^SpiRegistry daemon is running/d' || status=$?
    rm -rf "$runtime"
    exit "$status"
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

xvfb_pid="" folder="" steam_home=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$folder" "$steam_home"
}
trap cleanup EXIT

source "$here/xvfb.sh"
start_xvfb || fail "Xvfb did not start"

folder=$(mktemp -d)
cd "$folder"
"scenario_$scenario"
echo "passed: $scenario"
