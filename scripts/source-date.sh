# shellcheck shell=bash
# Sourced by the checks that read the dates of what players download: SOURCE_DATE_EPOCH, the date
# of the newest changelog entry, as dpkg-buildpackage sets it for every tool of the build, unless
# it is already set. Needs dpkg-parsechangelog (dpkg-dev).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$(dirname "${BASH_SOURCE[0]}")/../debian/changelog" -S Timestamp)
fi
export SOURCE_DATE_EPOCH
