# Sourced by the scripts that build what players download. What Debian 12 (bookworm) builds serves
# every player: its package installs on Debian 12 and 13, and its mingw-w64 run-time imports nothing
# that Windows 2000 and XP lack. A newer release's build does not (Debian 13's package asks for its
# own libstdc++ and Qt; GCC 14's run-time imports Vista's condition variables). So on any host but
# Debian 12 the script runs again in a clean Debian 12 build root, as sbuild and pbuilder build in
# one: made with debootstrap from the Debian archives that apt's sources name, kept between runs,
# brought up to date each time. The checkout is mounted into it, so the build folders and dist/ are
# the checkout's own. On a Debian 12 host the script builds in place: its record names the
# versions it used, and a rebuilder who installs them gets the same bytes.

players_release=bookworm
build_root=/var/cache/trulvane/$players_release
checkout=$(realpath "$(dirname "${BASH_SOURCE[0]}")/..")

# Returns where this host is Debian 12 (the build root is); elsewhere runs SCRIPT (a path in the
# checkout) there and exits with its status, or stops, saying why, before anything is built.
# Usage: build_for_players SCRIPT [ARGUMENTS...]
build_for_players() {
  local host
  host=$(. /etc/os-release 2>/dev/null && echo "${ID:-} ${VERSION_CODENAME:-}")
  [ "$host" = "debian $players_release" ] && return 0
  echo "This is $(. /etc/os-release 2>/dev/null && echo "${PRETTY_NAME:-an unknown system}"), not Debian 12, whose build serves every player: building in a Debian 12 build root"
  in_build_root bash "$@"
}

# Runs COMMAND in the build root, in the checkout (mounted at /source), as root in a clean
# environment, and exits with its status; makes the root first where there is none, and brings
# its packages up to date. Stops, saying why, where it cannot.
# Usage: in_build_root COMMAND...
in_build_root() {
  local status=0
  if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then
      exec sudo -n --preserve-env=SOURCE_DATE_EPOCH bash "$checkout/scripts/in-build-root" "$@"
    fi
    echo "Nothing built: the Debian 12 build root needs root (or sudo without a password)." >&2
    exit 1
  fi
  command -v apt-get >/dev/null && command -v dpkg >/dev/null ||
    { echo "Nothing built: without apt and dpkg no Debian 12 build root can be made here." >&2; exit 1; }
  bash "$checkout/scripts/install-packages" debootstrap
  . "$checkout/scripts/debian_archives.sh"
  mkdir -p "$(dirname "$build_root")"
  # One build at a time in the root.
  exec {lock}>"$build_root.lock"
  flock "$lock"
  make_build_root
  # The host's name service, as sbuild and pbuilder give their roots at each run; and a hosts
  # file, which a minimal system lacks, so that sudo (in the reproducibility tests) finds
  # localhost and this host.
  [ ! -e /etc/resolv.conf ] || cp -L /etc/resolv.conf "$build_root/etc/resolv.conf"
  printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' "$(uname -n)" \
    >"$build_root/etc/hosts"
  echo "In the Debian 12 build root $build_root: $*"
  unshare --mount --pid --fork --kill-child --propagation private bash -c '
    set -euo pipefail
    root=$1 source=$2
    shift 2
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mkdir -p "$root/source"
    mount --bind "$source" "$root/source"
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
      ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} bash -c "
        apt-get update -qq && apt-get dist-upgrade -y -qq >/dev/null && cd /source && \"\$@\"" bash "$@"
  ' bash "$build_root" "$checkout" "$@" || status=$?
  # Where sudo ran it, what it made belongs to the checkout's owner, as a build in place would.
  [ "$(stat -c %u "$checkout")" -eq 0 ] || chown -R --reference="$checkout" "$checkout/build" "$checkout/dist" 2>/dev/null || true
  exit $status
}

# Makes the build root once (in a folder of its own, put in place only when complete), with Debian
# 12's own suites, its updates and security ones too.
make_build_root() {
  [ -f "$build_root/etc/os-release" ] && return 0
  local partial=$build_root.partial
  echo "Making a Debian 12 build root in $build_root (once; a few minutes)"
  rm -rf "$partial"
  bootstrap_debian "$players_release" "$partial" ||
    { rm -rf "$partial"; echo "Nothing built: no Debian 12 build root could be made" >&2; exit 1; }
  # As a booted system has it: fusermount (disorderfs, in the reproducibility tests) reads it.
  ln -sf ../proc/self/mounts "$partial/etc/mtab"
  mv "$partial" "$build_root"
}
