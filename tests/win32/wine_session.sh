#!/bin/sh
# One Wine session for the whole test run: a persistent Wine server, so each
# Windows program starts at once and none races a server that is shutting
# down, and one virtual X display that every Windows program of the run uses,
# so Wine's desktop process, made once per server, never points at a display
# that has gone. The display's number is the one its server picks, named in
# TARVOLO_DISPLAY_FILE for the tests; it is as large as a desktop at 150 %,
# so that the window at its largest text size fits on it.
#   wine_session.sh start|stop   (TARVOLO_DISPLAY_FILE and WINEPREFIX come from
#                                the caller)
set -e
prefix="${WINEPREFIX:-$HOME/.wine}"
log="$prefix.log"
x_display="$(dirname "$0")/../x_display.py"
case "$1" in
start)
    mkdir -p "$prefix" "$HOME"
    # The prefix's Documents is the home itself: the untouched games' copies
    # that earlier runs' tests kept there go with those runs.
    rm -rf "$HOME/Tarvolo Chants Tool"
    # A display left by a run that did not end is still good to use.
    if ! [ -s "$TARVOLO_DISPLAY_FILE" ] ||
        ! xdpyinfo -display "$(cat "$TARVOLO_DISPLAY_FILE")" >/dev/null 2>&1; then
        python3 "$x_display" start "$TARVOLO_DISPLAY_FILE" --size 1920x1440
    fi
    DISPLAY=$(cat "$TARVOLO_DISPLAY_FILE")
    export DISPLAY
    # Output to a file: the servers outlive this script, and a pipe they held
    # would keep the test runner waiting.
    wineserver -p >>"$log" 2>&1 </dev/null
    wineboot --init >>"$log" 2>&1 </dev/null
    # No window manager runs on the virtual display: a window that Wine
    # leaves to one waits two seconds for it each time it is hidden.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1 </dev/null
    # Tahoma, the message font Wine names, as Windows has it: Debian's Wine
    # does not find its own copy, and would draw in the wider DejaVu Sans
    # (which the tests use on purpose where they name it).
    fonts="$prefix/drive_c/windows/Fonts"
    for font in /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf; do
        if [ -f "$font" ]; then cp "$font" "$fonts/"; fi
    done
    ;;
stop)
    wineserver -k || true
    python3 "$x_display" stop "$TARVOLO_DISPLAY_FILE"
    ;;
esac
