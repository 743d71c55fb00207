#!/usr/bin/env bash
# End to end from the package: its program, unpacked into a temporary folder (never installed),
# started on a game folder with the command line that its desktop entry gives for "Open With".
# Usage: open_with_e2e.sh PACKAGE WINDOW_E2E CLOSE_WINDOW
set -euo pipefail
package=$(realpath "$1") window_e2e=$2 close_window=$3

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"

# Exec=trulvane OPTION... %f: the file manager puts the folder in place of %f.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/trulvane.desktop")
read -r -a words <<< "$exec_line"
if [ "${words[0]}" != trulvane ] || [ "${words[-1]}" != %f ]; then
    echo "FAIL: the desktop entry's command is not 'trulvane OPTION... %f': $exec_line" >&2
    exit 1
fi
bash "$window_e2e" game-folder "$root/usr/bin/trulvane" "$close_window" "${words[@]:1:${#words[@]}-2}"
