# shellcheck shell=bash
# Sourced: the environment that the Windows programs run in under Wine here, and make_prefix,
# which makes the prefix WINEPREFIX once with the loader WINE, writing what Wine says to the file
# given. Shared by the tests' session (wine_session.sh) and scripts/run-windows.
export WINEDEBUG=-all
# No Mono or Gecko download dialog: the programs need neither, and the tests have no internet.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Usage: make_prefix LOG
make_prefix() {
    local log=$1
    [ -f "$WINEPREFIX/system.reg" ] && return 0
    echo "Making the Wine prefix $WINEPREFIX"
    "$WINE" wineboot -i </dev/null >>"$log" 2>&1
    # Debian's Wine does not find its own fonts until they are in the prefix.
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    # Xvfb has no window manager: Wine draws the frames and captions itself.
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f </dev/null >>"$log" 2>&1
}
