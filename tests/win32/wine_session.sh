#!/bin/sh
# One Wine session for the whole test run: a persistent Wine server, so each
# Windows program starts at once and none races a server that is shutting
# down, and one virtual X display that every Windows program of the run uses,
# so Wine's desktop process, made once per server, never points at a display
# that has gone. The display is as large as a desktop at 150 %, so that the
# window at its largest text size fits on it.
#   wine_session.sh start|stop   (DISPLAY and WINEPREFIX come from the caller)
set -e
prefix="${WINEPREFIX:-$HOME/.wine}"
log="$prefix.log"
pidfile="$prefix.xvfb.pid"
case "$1" in
start)
    mkdir -p "$prefix" "$HOME"
    # Output to a file: the servers outlive this script, and a pipe they held
    # would keep the test runner waiting.
    if ! xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
        Xvfb "$DISPLAY" -screen 0 1920x1440x24 -nolisten tcp -noreset >"$log" 2>&1 </dev/null &
        echo $! >"$pidfile"
        for _ in $(seq 100); do
            xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && break
            sleep 0.1
        done
    fi
    wineserver -p >>"$log" 2>&1 </dev/null
    wineboot --init >>"$log" 2>&1 </dev/null
    # No window manager runs on the virtual display: a window that Wine
    # leaves to one waits two seconds for it each time it is hidden.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$log" 2>&1 </dev/null
    ;;
stop)
    wineserver -k || true
    if [ -f "$pidfile" ]; then
        kill "$(cat "$pidfile")" 2>/dev/null || true
        rm -f "$pidfile"
    fi
    ;;
esac
