# Sourced by the scripts that make Debian systems with debootstrap (the build root of what players
# download, the tests' clean systems): where this machine's apt gets Debian from, and the system
# made from there.

# The Debian archives in apt's sources, one-line (sources.list) or deb822 (*.sources), that serve
# this machine's own release over HTTP. debian_mirror: the first that serves the release itself
# (so not its security or updates suites). debian_sources RELEASE: a sources.list line for each
# suite of RELEASE (updates and security too), from the archives that serve those of this
# machine's release, so that another release gets its own suites from the same archives.
debian_mirror() { debian_archives ""; }
debian_sources() { debian_archives "$1"; }
debian_archives() {
    local codename files
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    files=$(ls /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    # shellcheck disable=SC2086 # one word per file name
    [ -n "$files" ] && awk -v codename="$codename" -v release="$1" '
        function take(uris, suites, components,   u, s, i, j) {
            split(uris, u, " "); split(suites, s, " ")
            for (j in s) if (release != "" ? s[j] ~ ("^" codename "(-|$)") : s[j] == codename)
                for (i in u) if (u[i] ~ /^https?:\/\//) {
                    if (release != "") print "deb " u[i] " " release substr(s[j], length(codename) + 1) components
                    else if (!found) { found = 1; print u[i] }
                }
        }
        function stanza_end() {
            if (type ~ /(^| )deb( |$)/ && enabled != "no") take(uris, suites, components)
            type = uris = suites = components = enabled = ""
        }
        FNR == 1 { stanza_end(); deb822 = FILENAME ~ /\.sources$/ }
        /^[ \t]*#/ { next }
        deb822 && /^[ \t]*$/ { stanza_end(); next }
        deb822 && match($0, /^[A-Za-z-]+:/) {
            field = tolower(substr($0, 1, RLENGTH - 1)); value = substr($0, RLENGTH + 1)
            if (field == "types") type = value
            else if (field == "uris") uris = value
            else if (field == "suites") suites = value
            else if (field == "components") { sub(/^[ \t]+/, "", value); components = " " value }
            else if (field == "enabled") { gsub(/[ \t]/, "", value); enabled = tolower(value) }
            next
        }
        !deb822 && $1 == "deb" {
            line = $0; sub(/\[[^]]*\]/, "", line); n = split(line, w, " ")
            parts = ""; for (k = 4; k <= n; k++) parts = parts " " w[k]
            take(w[2], w[3], parts)
        }
        END { stanza_end() }' $files
}

# Makes a minimal Debian RELEASE in FOLDER with debootstrap, from the archive that debian_mirror
# names (in $mirror after), with the release's own suites in its apt sources. Where it cannot, says
# why on standard error and returns 1.
# Usage: bootstrap_debian RELEASE FOLDER
bootstrap_debian() {
    local release=$1 folder=$2 certificates=() log
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || {
        echo "no Debian mirror in /etc/apt/sources.list or /etc/apt/sources.list.d/ serves this machine's release" >&2
        return 1
    }
    # A minimal system has no certificates to check an HTTPS mirror with.
    [[ "$mirror" != https:* ]] || certificates=(--include=ca-certificates)
    log=$(mktemp)
    debootstrap --variant=minbase "${certificates[@]}" "$release" "$folder" "$mirror" >"$log" 2>&1 || {
        tail -n 5 "$log" >&2; rm -f "$log"
        echo "debootstrap could not make a Debian $release system from $mirror (is the mirror reachable?)" >&2
        return 1
    }
    rm -f "$log"
    debian_sources "$release" >"$folder/etc/apt/sources.list"
}
