# shellcheck shell=bash
# Sourced: start_xvfb starts an Xvfb display of its own, sets xvfb_pid for the caller to kill
# and points DISPLAY and Qt at it. Xvfb takes the first free display number itself, so that runs
# side by side never race for one, and never resets when its last client leaves: a server busy
# resetting refuses the next program.
start_xvfb() {
    local numbers number=""
    numbers=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$numbers" </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    # The number is written once the display takes connections.
    for _ in $(seq 200); do
        number=$(head -1 "$numbers")
        [ -n "$number" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$numbers"
    [ -n "$number" ] || return 1
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
}
