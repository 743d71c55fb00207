#!/usr/bin/env bash
# The Wine tests' session: a prefix of their own and an Xvfb display from :81 to :85, and a copy of
# the prefix without the common item dialog, as Windows 2000 and XP are.
# Usage: wine_session.sh start | run [--without-item-dialog] program.exe [arguments...] | stop
# Needs WINE64 (the wine64 loader) and WINE_TEST_HOME (a folder for the prefix and the display).
set -euo pipefail
: "${WINE64:?}" "${WINE_TEST_HOME:?}"
export WINEPREFIX=$WINE_TEST_HOME/prefix
export WINEDEBUG=-all
# No Mono or Gecko download dialog: the tests have no internet and need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=$(dirname "$WINE64")/wineserver
log=$WINE_TEST_HOME/session.log
prefix_without_item_dialog=$WINE_TEST_HOME/prefix-without-item-dialog
item_dialog_class='{DC1C5A9C-E88A-4dde-A5A1-60F82A20AEF7}'

alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }

start_display() {
  local number lock
  for number in 81 82 83 84 85; do
    lock=/tmp/.X$number-lock
    if [ -e "$lock" ]; then
      alive "$(tr -d ' ' <"$lock")" && continue
      rm -f "$lock" "/tmp/.X11-unix/X$number"
    fi
    # Detached from CTest's output, which would otherwise wait for the display to end.
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp </dev/null >>"$log" 2>&1 &
    echo $! >"$WINE_TEST_HOME/xvfb.pid"
    for _ in $(seq 50); do
      [ -S "/tmp/.X11-unix/X$number" ] && { echo ":$number" >"$WINE_TEST_HOME/display"; return 0; }
      alive "$(cat "$WINE_TEST_HOME/xvfb.pid")" || break
      sleep 0.1
    done
  done
  echo "no free X display from :81 to :85"
  return 1
}

make_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  echo "Making the Wine prefix $WINEPREFIX"
  "$WINE64" wineboot -i </dev/null >>"$log" 2>&1
  # Debian's Wine does not find its own fonts until they are in the prefix.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # Xvfb has no window manager: Wine draws the frames and captions itself.
  "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f </dev/null >>"$log" 2>&1
}

# Made from the prefix once its server has written the registry out: the item dialog's class is
# taken out for 64-bit and 32-bit programs alike, and the copy is only put in place once complete.
make_prefix_without_item_dialog() {
  [ -f "$prefix_without_item_dialog/system.reg" ] && return 0
  echo "Making $prefix_without_item_dialog"
  local copy=$prefix_without_item_dialog.partial key
  rm -rf "$copy"
  cp -a "$WINEPREFIX" "$copy"
  for key in "HKLM\\Software\\Classes\\CLSID\\$item_dialog_class" "HKLM\\Software\\Classes\\Wow6432Node\\CLSID\\$item_dialog_class"; do
    if WINEPREFIX=$copy "$WINE64" reg query "$key" </dev/null >>"$log" 2>&1; then
      WINEPREFIX=$copy "$WINE64" reg delete "$key" /f </dev/null >>"$log" 2>&1
    fi
  done
  if WINEPREFIX=$copy "$WINE64" reg query "HKCR\\CLSID\\$item_dialog_class" </dev/null >>"$log" 2>&1; then
    echo "the item dialog's class is still registered in $copy"
    return 1
  fi
  WINEPREFIX=$copy "$wineserver" -w
  mv "$copy" "$prefix_without_item_dialog"
}

case ${1:-} in
  start)
    mkdir -p "$WINE_TEST_HOME"
    : >"$log"
    start_display
    export DISPLAY
    DISPLAY=$(cat "$WINE_TEST_HOME/display")
    make_prefix
    # Kept running until stop, so that each program starts without waiting for it (and so that
    # no server started by a test holds CTest's output open).
    "$wineserver" -w
    make_prefix_without_item_dialog
    "$wineserver" -p </dev/null >>"$log" 2>&1
    WINEPREFIX=$prefix_without_item_dialog "$wineserver" -p </dev/null >>"$log" 2>&1
    "$WINE64" reg query 'HKCU\Software\Wine\X11 Driver' </dev/null >>"$log" 2>&1
    echo "Wine ready on $DISPLAY with $WINEPREFIX"
    ;;
  run)
    shift
    if [ "${1:-}" = --without-item-dialog ]; then
      shift
      export WINEPREFIX=$prefix_without_item_dialog
    fi
    DISPLAY=$(cat "$WINE_TEST_HOME/display")
    export DISPLAY
    # Wine's own helper processes would inherit CTest's output and keep it open: the program
    # writes to a file, shown when it ends.
    output=$(mktemp "$WINE_TEST_HOME/output.XXXXXX")
    status=0
    "$WINE64" "$@" </dev/null >"$output" 2>&1 || status=$?
    cat "$output"
    rm -f "$output"
    exit $status
    ;;
  stop)
    "$wineserver" -k 2>/dev/null || true
    WINEPREFIX=$prefix_without_item_dialog "$wineserver" -k 2>/dev/null || true
    pid=$(cat "$WINE_TEST_HOME/xvfb.pid" 2>/dev/null || true)
    if alive "$pid"; then kill "$pid"; fi
    rm -f "$WINE_TEST_HOME/xvfb.pid" "$WINE_TEST_HOME/display"
    ;;
  *)
    echo "usage: $0 start | run [--without-item-dialog] program.exe [arguments...] | stop"
    exit 2
    ;;
esac
