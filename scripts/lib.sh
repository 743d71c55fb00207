# shellcheck shell=bash
# Sourced by each command and test script before it does anything: with --help or -h, the command
# prints its own description (the comment at its top, with its usage) and ends. The functions below
# end a command that cannot go on, saying why.
command_help() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }
case ${1:-} in -h | --help)
    command_help
    exit 0
    ;;
esac

# Ends, with status 2 and the command's description, a command given fewer than MIN arguments or
# more than MAX (no limit without MAX), so that a missing argument says the usage.
# Usage: check_usage "$#" MIN [MAX]
check_usage() {
    local count=$1 min=$2 max=${3-}
    if [ "$count" -lt "$min" ] || { [ -n "$max" ] && [ "$count" -gt "$max" ]; }; then
        local takes=$min
        if [ -z "$max" ]; then takes="$min or more"; elif [ "$max" != "$min" ]; then takes="$min to $max"; fi
        echo "${0##*/}: takes $takes argument(s), given $count" >&2
        command_help >&2
        exit 2
    fi
}

# Ends, with status 2 and the command's description, a command given arguments that it does not
# take (nothing is refused when no argument follows WHY).
# Usage: refuse_arguments WHY ARGUMENT...
refuse_arguments() {
    local why=$1
    shift
    [ $# -eq 0 ] && return 0
    echo "${0##*/}: $why: $*" >&2
    command_help >&2
    exit 2
}

# Ends the command with status 1, the message on standard error after $fail_heading: "FAIL" unless
# the command sets another (what failed, or what a failure means, as "Nothing built").
# Usage: fail MESSAGE...
fail_heading=FAIL
fail() {
    echo "$fail_heading: $*" >&2
    exit 1
}
