# Sourced by the scripts that build what players download: the build-info record beside each
# artefact, after Debian's .buildinfo (deb-buildinfo(5)). It names what a rebuilder needs to get
# the same bytes: the source's commit and date, the Debian release and architecture, the exact
# version of every Debian package whose files the build read or ran, and the artefacts' sha256.
# Those packages are found, not listed by hand: each build step runs under strace, and dpkg names
# the owner of each file that the step opened or executed. The record holds no build path, time
# or host name, so that the same build gives the same record.
# Needs strace, dpkg-dev (dpkg-vendor) and, in a git checkout, git.

# Files that the environment picks (locale, time zone, terminal, character set conversions)
# rather than the build: a build in another locale or zone gives the same bytes, and the same
# record. So are the libraries that it preloads into every program (faketime's, for one).
environment_files='^/usr/(lib/locale|share/locale|share/i18n|share/zoneinfo|share/terminfo|lib/[^/]+/gconv)/|^/lib/terminfo/'

# Makes FOLDER ready for traced builds, as dated_build_folder does. It is made anew when another
# script built it without a trace, as its record would lack what that build used, and when a
# package that its last build used has changed version since, as make would not rebuild for that
# (dpkg dates the files as the package was built).
# Usage: traced_build_folder FOLDER
traced_build_folder() {
  dated_build_folder "$1"
  if [ -f "$1/used-files" ]; then
    [ ! -f "$1/installed-build-depends" ] ||
      [ "$(installed_build_depends "$1/used-files")" = "$(cat "$1/installed-build-depends")" ] && return 0
  fi
  rm -rf "$1"
  dated_build_folder "$1"
  touch "$1/used-files"
}

# The files of the libraries that LD_PRELOAD names, as the loader finds them (it lists each
# preloaded name with its file, "NAME => FILE", or the file alone).
preloaded_files() {
  [ -n "${LD_PRELOAD:-}" ] || return 0
  awk 'NR == FNR { preloaded[$1]; next } $1 in preloaded { print ($2 == "=>" ? $3 : $1) }' \
    <(tr ': ' '\n\n' <<<"$LD_PRELOAD") <(LD_TRACE_LOADED_OBJECTS=1 /bin/true)
}

# Runs a build step, adding to LIST the system files that its processes opened or executed (LIST
# keeps the files of every step since its build folder was made, so a step that rebuilt nothing
# loses none). The files of a process that failed are left out: such a process was a search that
# found nothing (pkg-config reads every .pc file before it says that a package is missing).
# Usage: traced LIST COMMAND...
traced() {
  local list=$1 traces status=0
  shift
  traces=$(mktemp -d)
  strace --follow-forks --output-separately --quiet=attach,personality --successful-only --seccomp-bpf \
    -e trace=execve,open,openat -e signal=none -o "$traces/process" "$@" || status=$?
  # A file per process; of each call its first string, the file, when absolute.
  { cat "$list" 2>/dev/null || true
    find "$traces" -type f -print0 | xargs -0 -r awk '
      FNR == 1 { files = "" }
      /^\+\+\+ exited with 0 \+\+\+$/ { printf "%s", files; next }
      { start = index($0, "\""); if (start == 0) next
        rest = substr($0, start + 1); file = substr(rest, 1, index(rest, "\"") - 1)
        if (file ~ /^\//) files = files file "\n" }' |
      grep -E '^/(usr|bin|sbin|lib[^/]*)/' | grep -Ev "$environment_files" | LC_ALL=C sort -u |
      xargs -r -d '\n' realpath --no-symlinks --canonicalize-missing -- | grep -vxF -f <(preloaded_files) || true
  } | LC_ALL=C sort -u >"$list.new"
  mv "$list.new" "$list"
  rm -rf "$traces"
  return $status
}

# Each file in LIST (not the folders that a build lists, which many packages share), each link on
# the way to it and the file it resolves to, each as it is named and with /usr merged or not: dpkg
# knows a file by the path its package ships it at.
# Usage: owned_paths LIST
owned_paths() {
  local path target
  while read -r path; do
    [ -d "$path" ] && continue
    echo "$path"
    while [ -L "$path" ]; do
      target=$(readlink "$path")
      [[ $target == /* ]] || target=$(dirname "$path")/$target
      path=$(realpath --no-symlinks --canonicalize-missing -- "$target")
      echo "$path"
    done
    realpath --quiet --canonicalize-existing -- "$path" || true
  done <"$1"
}

# "package (= version)" for each Debian package that owns a file in LIST, sorted, each once,
# arch-qualified only when not of the build's own architecture (as deb-buildinfo(5) lists them).
# Usage: installed_build_depends LIST
installed_build_depends() {
  local packages
  packages=$(owned_paths "$1" | sed -nE 'p; s#^/usr/(s?bin/|lib[^/]*/)#/\1#p; t; s#^/(s?bin/|lib[^/]*/)#/usr/\1#p' |
    LC_ALL=C sort -u | xargs -r -d '\n' env LC_ALL=C dpkg-query --search -- 2>/dev/null |
    sed -n 's/^\([^ :]*\(:[a-z0-9-]*\)\?\(, [^ :]*\(:[a-z0-9-]*\)\?\)*\): .*/\1/p' | tr -s ', ' '\n\n' | LC_ALL=C sort -u || true)
  [ -n "$packages" ] || { echo "no Debian package owns the files that the build used" >&2; return 1; }
  # shellcheck disable=SC2086 # one word per package
  dpkg-query --show --showformat '${Package} ${Architecture} ${Version}\n' $packages |
    awk -v native="$(dpkg --print-architecture)" '{
      name = ($2 == native || $2 == "all") ? $1 : $1 ":" $2
      print name " (= " $3 ")" }' | LC_ALL=C sort -u
}

# Debian's reasons for a build to be tainted, for the files that the build took from /usr/local,
# which no package owns and so the record cannot name.
# Usage: tainted_by LIST
tainted_by() {
  sed -nE 's#^/usr/local/(s?bin)/.*#usr-local-has-programs#p; s#^/usr/local/include/.*#usr-local-has-includes#p
    s#^/usr/local/lib[^/]*/.*#usr-local-has-libraries#p; s#^/usr/local/etc/.*#usr-local-has-configs#p' "$1" | LC_ALL=C sort -u
}

# The commit of the source, when it is a git checkout, marked when tracked files differ from it.
source_commit() {
  local commit
  [ -e .git ] || return 0
  commit=$(git -c safe.directory="$PWD" rev-parse HEAD 2>/dev/null) || return 0
  [ -z "$(git -c safe.directory="$PWD" status --porcelain --untracked-files=no)" ] ||
    commit+=" (with uncommitted changes)"
  echo "$commit"
}

# Writes the record for the ARTEFACTs of one build, from the files in LIST that it used.
# Usage: write_buildinfo RECORD LIST ARCHITECTURE BINARY ARTEFACT...
# (BINARY: the Debian package's name, or "" for an artefact that is no Debian package)
write_buildinfo() {
  local record=$1 list=$2 architecture=$3 binary=$4 artefact depends tainted commit version
  shift 4
  version=$(sed -n 's/^project(Trulvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  depends=$(installed_build_depends "$list")
  echo "$depends" >"$(dirname "$list")/installed-build-depends"
  tainted=$(tainted_by "$list")
  commit=$(source_commit)
  {
    echo "Format: 1.0"
    echo "Source: trulvane"
    [ -z "$binary" ] || echo "Binary: $binary"
    echo "Architecture: $architecture"
    echo "Version: $version"
    [ -z "$commit" ] || echo "Source-Commit: $commit"
    echo "Checksums-Sha256:"
    for artefact in "$@"; do
      echo " $(sha256sum <"$artefact" | cut -d' ' -f1) $(stat -c %s "$artefact") $(basename "$artefact")"
    done
    echo "Build-Origin: $(dpkg-vendor --query Vendor)"
    echo "Build-Release: $(. /etc/os-release && echo "$PRETTY_NAME")"
    echo "Build-Architecture: $(dpkg --print-architecture)"
    [ -z "$tainted" ] || echo "Build-Tainted-By: $(paste -sd ' ' <<<"$tainted")"
    echo "Installed-Build-Depends:"
    sed 's/^/ /; $!s/$/,/' <<<"$depends"
    echo "Environment:"
    echo " SOURCE_DATE_EPOCH=\"$SOURCE_DATE_EPOCH\""
  } >"$record"
  echo "Recorded $(wc -l <<<"$depends") packages in $PWD/$record"
}
