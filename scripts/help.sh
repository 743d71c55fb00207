# Sourced by each command here before it does anything: with --help or -h, the command prints its
# own description (the comment at its top) and ends. refuse_arguments ends, with status 2 and that
# description, a command given arguments that it does not take.
command_help() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }
case ${1:-} in -h | --help) command_help; exit 0 ;; esac
# Usage: refuse_arguments WHY ARGUMENT...   (nothing is refused when no argument follows WHY)
refuse_arguments() {
    local why=$1
    shift
    [ $# -eq 0 ] && return 0
    echo "${0##*/}: $why: $*" >&2
    command_help >&2
    exit 2
}
