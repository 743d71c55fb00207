#!/usr/bin/env bash
# The package's build configures with a changelog whose newest entry is the project's version with a
# Debian suffix (a stable update, a binNMU), and refuses one whose upstream version is another.
# Only the configure step runs, in a copy of what git tracks, with the entry added on top.
# Usage: version_suffix.sh PROJECT_VERSION
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 1 1
project_version=$1
source=$(realpath "$(dirname "$0")/../..")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/source"
. "$source/scripts/tracked_files.sh"
copy_tracked_files "$source" "$work/source"
cp "$work/source/debian/changelog" "$work/changelog"

# Configures the package's build with VERSION as the changelog's newest entry.
configure_with() {
    {
        printf 'trulvane (%s) bookworm; urgency=medium\n\n  * An entry.\n\n -- A builder <builder@example.org>  Wed, 16 Dec 2026 12:00:00 +0000\n\n' "$1"
        cat "$work/changelog"
    } >"$work/source/debian/changelog"
    rm -rf "$work/build"
    cmake --preset release-linux -S "$work/source" -B "$work/build" >"$work/log" 2>&1
}

for version in "$project_version+deb12u1" "$project_version+b1" "1:$project_version-1"; do
    configure_with "$version" || {
        tail -n 5 "$work/log" >&2
        fail "a changelog entry $version did not configure"
    }
    echo "configured: $version"
done
configure_with "$project_version.1+deb12u1" && fail "a changelog entry $project_version.1+deb12u1 configured the build of $project_version"
grep -q "add an entry for $project_version" "$work/log" || {
    cat "$work/log" >&2
    fail "no word on the changelog's version"
}
echo "passed: Debian suffixes accepted, another upstream version refused"
