#!/usr/bin/env bash
# Fails when the docs name a family of tests that has no test: every `scripts/check` command in
# the README and docs/, the first column of docs/testing.md's tables of families and tests, and
# every `ctest -R` pattern there (one anchored at both ends runs one test). Prints each family and pattern named and how many tests it has.
# Usage: families_documented.sh SOURCE_FOLDER BUILD_FOLDER   (BUILD_FOLDER: the test tree)
set -euo pipefail
. "$(dirname "$0")/../../scripts/lib.sh"
check_usage "$#" 2 2
source=$(realpath "$1") build=$(realpath "$2")

names=$(cd "$build" && ctest -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || fail "no test in $build"

named() {
    # The words after scripts/check, up to the end of the command.
    grep -ho 'scripts/check [^`#&|]*' "$source/README.md" "$source"/docs/*.md | cut -d' ' -f2- | tr ' ' '\n'
    # The first cell of each row of the tables headed "family (prefix)" and "test".
    awk -F'|' '/^\| *(family \(prefix\)|test) *\|/ { table = 1; next } !/^\|/ { table = 0 }
        table && $2 !~ /^ *-+ *$/ { print $2 }' "$source/docs/testing.md" | grep -o '`[^`]*`' | tr -d '`'
}
missing=0 count=0
for family in $(named | sed 's/\.$//' | grep -v -e '^$' -e '^<' | sort -u); do
    tests=$(grep -cE "^${family//./\\.}(\.|$)" <<<"$names" || true)
    echo "$family: $tests"
    count=$((count + 1))
    [ "$tests" -gt 0 ] || {
        echo "FAIL: the docs name the family $family, which has no test" >&2
        missing=$((missing + 1))
    }
done
while IFS= read -r pattern; do
    tests=$(grep -cE -- "$pattern" <<<"$names" || true)
    echo "ctest -R '$pattern': $tests"
    [ "$tests" -gt 0 ] || {
        echo "FAIL: the docs' ctest -R '$pattern' runs no test" >&2
        missing=$((missing + 1))
    }
    # A pattern anchored at both ends is given for one test.
    if [[ "$pattern" == ^*$ ]] && [ "$tests" -ne 1 ]; then
        echo "FAIL: the docs' ctest -R '$pattern' runs $tests tests, not one" >&2
        missing=$((missing + 1))
    fi
done < <(grep -ho "ctest -R '[^']*'" "$source/README.md" "$source"/docs/*.md | sed -E "s/^ctest -R '//; s/'$//" | sort -u)
[ "$count" -gt 0 ] || fail "the docs name no family"
[ "$missing" -eq 0 ]
