# Sourced by the scripts that build what players download, so that the same source gives the same
# bytes whenever it is built: every time stamp that the tools write (CMake, CPack, rcc, the linker,
# help2man) is the date of the newest changelog entry, as dpkg-buildpackage takes it, unless
# SOURCE_DATE_EPOCH is already set.
# Needs dpkg-parsechangelog (dpkg-dev), which the package's build reads the same date with.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$(dirname "${BASH_SOURCE[0]}")/../debian/changelog" -S Timestamp)
fi
export SOURCE_DATE_EPOCH

# Empties a build folder that was built for another date: what it generated then (resources,
# manual page, the linker's time stamp) would keep that date.
# Usage: dated_build_folder FOLDER
dated_build_folder() {
  local stamp=$1/source-date-epoch
  [ "$(cat "$stamp" 2>/dev/null)" = "$SOURCE_DATE_EPOCH" ] && return 0
  rm -rf "$1"
  mkdir -p "$1"
  echo "$SOURCE_DATE_EPOCH" >"$stamp"
}
