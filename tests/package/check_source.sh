#!/usr/bin/env bash
# The source package holds exactly the files that git tracks: none left out, no untracked one (a
# build, a log, a file of the developer's) taken in. git's own files (.gitignore) dpkg-source
# leaves out itself.
# Usage: check_source.sh DIST   (DIST: dist/, made by scripts/release from this checkout)
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 1 1
dist=$(realpath "$1")
source=$(realpath "$(dirname "$0")/../..")

tarball=$(echo "$dist"/trulvane_*.tar.xz)
[ -f "$tarball" ] || fail "no source tarball in $dist: scripts/release makes it"
packaged=$(tar -tJf "$tarball" | sed 's|^[^/]*/||' | grep -v -e '^$' -e '/$' | sort)
tracked=$(git -C "$source" ls-files | grep -v -E '(^|/)\.git(ignore|attributes|modules)$' | sort)
if [ "$packaged" != "$tracked" ]; then
    echo "FAIL: the source package and git differ (<: in the package only, >: tracked only):" >&2
    diff <(echo "$packaged") <(echo "$tracked") | grep '^[<>]' >&2
    exit 1
fi
echo "passed: the source package holds the $(wc -l <<<"$tracked") files that git tracks"
