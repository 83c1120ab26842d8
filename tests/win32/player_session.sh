#!/bin/sh
# A Wine session of a standard player: an unprivileged user (nobody) with a
# prefix of its own, where a read-only file or a folder of the installation
# cannot be written, as on Windows. As root the Wine tests could write
# anything, so the cases that depend on rights run here.
#   player_session.sh start|stop          make the prefix, start its server
#   player_session.sh run PROGRAM [ARGS]  run a Windows program as the player
# PLAYER_HOME names the player's folder; TARVOLO_DISPLAY_FILE the file that
# names the X display to use.
# Without root (no user to become) every command exits 77: skipped.
set -e
# The test run's display, which its Wine session names in a file.
if [ -n "${TARVOLO_DISPLAY_FILE:-}" ] && [ -s "$TARVOLO_DISPLAY_FILE" ]; then
    DISPLAY=$(cat "$TARVOLO_DISPLAY_FILE")
    export DISPLAY
fi
[ "$(id -u)" -eq 0 ] || exit 77
home="${PLAYER_HOME:?}"
as_player() {
    runuser -u nobody -- env HOME="$home" WINEPREFIX="$home/prefix" WINEDEBUG=-all \
        WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml=" DISPLAY="$DISPLAY" LANG=C.UTF-8 TARVOLO_AS_PLAYER=1 "$@"
}
case "$1" in
start)
    mkdir -p "$home"
    chown nobody:nogroup "$home"
    as_player mkdir -p "$home/prefix"
    as_player wineserver -p >"$home/session.log" 2>&1 </dev/null
    as_player wineboot --init >>"$home/session.log" 2>&1 </dev/null
    # No window manager here either (see wine_session.sh).
    as_player wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
        >>"$home/session.log" 2>&1 </dev/null
    ;;
stop)
    as_player wineserver -k 2>/dev/null || true
    ;;
run)
    shift
    cd "$home"
    as_player wine "$@"
    ;;
esac
