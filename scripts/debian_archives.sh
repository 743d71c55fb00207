# shellcheck shell=bash
# Sourced by the scripts that make Debian systems (the release's chroot, the tests' clean systems
# and testbeds): where this machine's apt gets Debian from, and the systems made from there.

# This machine's release, by its code name (bookworm, trixie).
host_codename() { (. /etc/os-release && echo "${VERSION_CODENAME:-}"); }

# The Debian archives that serve this machine's own release, as apt itself lists the indexes it
# fetches: "URI SUITE COMPONENT", one a line. Only the release's own suites count (codename,
# -updates, -security), not backports, proposed-updates or other vendors' archives.
host_archives() {
    local codename
    codename=$(host_codename)
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        awk -v codename="$codename" '$1 ~ /^https?:\/\// && ($2 == codename || $2 == codename "-updates" || $2 == codename "-security")' |
        sort -u
}

# debian_mirror: the first archive that serves the release itself (so not its security or updates
# suites).
debian_mirror() {
    host_archives | awk -v codename="$(host_codename)" '$2 == codename { print $1; exit }'
}

# debian_sources RELEASE: a sources.list line for each suite of RELEASE (updates and security too),
# from the archives that serve those of this machine's release, so that another release gets its
# own suites from the same archives.
debian_sources() {
    host_archives | awk -v codename="$(host_codename)" -v release="$1" '
        { suite = $1 " " release substr($2, length(codename) + 1); components[suite] = components[suite] " " $3 }
        END { for (suite in components) print "deb " suite components[suite] }' | sort
}

# Makes a minimal Debian RELEASE in FOLDER with debootstrap, from the archive that debian_mirror
# names (in $mirror after), with the release's own suites in its apt sources. Where it cannot, says
# why on standard error and returns 1.
# Usage: bootstrap_debian RELEASE FOLDER
bootstrap_debian() {
    local release=$1 folder=$2 certificates=() log
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || {
        echo "no Debian mirror in apt's sources serves this machine's release" >&2
        return 1
    }
    # A minimal system has no certificates to check an HTTPS mirror with.
    [[ "$mirror" != https:* ]] || certificates=(--include=ca-certificates)
    log=$(mktemp)
    debootstrap --variant=minbase "${certificates[@]}" "$release" "$folder" "$mirror" >"$log" 2>&1 || {
        tail -n 5 "$log" >&2
        rm -f "$log"
        echo "debootstrap could not make a Debian $release system from $mirror (is the mirror reachable?)" >&2
        return 1
    }
    rm -f "$log"
    debian_sources "$release" >"$folder/etc/apt/sources.list"
}

# The tarball of a Debian RELEASE build system (mmdebstrap's buildd variant, the release's own
# suites) where sbuild and autopkgtest's unshare testbed look for it, in tarball; made when missing
# or a week old, since sbuild and autopkgtest bring each chroot up to date anyway. Where it cannot,
# says why on standard error and returns 1.
# Usage: chroot_tarball RELEASE
chroot_tarball() {
    local release=$1 sources partial suites
    tarball=${XDG_CACHE_HOME:-$HOME/.cache}/sbuild/$release-$(dpkg --print-architecture).tar
    [ -z "$(find "$tarball" -mtime -7 2>/dev/null)" ] || return 0
    sources=$(debian_sources "$release")
    [ -n "$sources" ] || {
        echo "no Debian archive in this host's apt sources to make the $release chroot from" >&2
        return 1
    }
    echo "Making the $release chroot's tarball $tarball from:"
    echo "$sources"
    mkdir -p "$(dirname "$tarball")"
    mapfile -t suites <<<"$sources"
    # Made under another name (that ends in .tar, which tells mmdebstrap the format) and moved in
    # place when whole.
    partial=${tarball%.tar}.partial.tar
    mmdebstrap --variant=buildd --quiet "$release" "$partial" "${suites[@]}" ||
        {
            rm -f "$partial"
            echo "mmdebstrap could not make the $release chroot (is the archive reachable?)" >&2
            return 1
        }
    mv "$partial" "$tarball"
}
