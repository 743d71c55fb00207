# shellcheck shell=bash
# Sourced by scripts/run and scripts/run-windows, which build a program and start it in a game
# folder: the folder they are given, and what they say where there is no display to start it on.

# Sets game_folder to the one folder given, the current folder without one, and goes to the
# checkout; a folder whose name starts with "-" is given as ./-name.
# Usage: take_game_folder "$@"
take_game_folder() {
    [ $# -le 1 ] || refuse_arguments "one game folder at most" "$@"
    [[ "${1:-}" != -* ]] || refuse_arguments "no option but --help" "$1"
    game_folder=$(realpath -- "${1:-.}")
    if [ ! -d "$game_folder" ]; then
        echo "Not a folder: $game_folder" >&2
        exit 1
    fi
    cd "$(dirname "$0")/.." || exit
}

# Ends the command, saying that there is no display (WHY) and how to give it a virtual one.
# Usage: refuse_without_display WHY
refuse_without_display() {
    echo "$1" >&2
    # xvfb-run needs xauth, which the xvfb package only recommends.
    local here=$PWD/scripts
    echo "Start it from a desktop session, or give it a virtual display, for example:" >&2
    echo "  bash \"$here/install-packages\" xvfb xauth && xvfb-run -s '-screen 0 1024x768x24' bash \"$here/${0##*/}\" \"$game_folder\"" >&2
    exit 1
}
