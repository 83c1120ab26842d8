#!/bin/sh
# Runs a Windows test program at a display scale, and optionally at a text
# size: Wine's LogPixels set to DPI, and with --font the message font's height
# in pixels at 96 DPI (Windows' "Text size"), for the program's start
# (Windows reads them when a program starts); both put back after it. With
# --face the message font is that face instead of Tahoma (a wider one, or
# one Windows lacks and replaces).
# TARVOLO_EXPECTED_DPI, TARVOLO_EXPECTED_FONT and TARVOLO_EXPECTED_FACE tell
# the program.
#   at_scale.sh DPI [--font PIXELS [--face NAME]] PROGRAM [ARGS...]
# The test run's display, which its Wine session names in a file.
if [ -n "${TARVOLO_DISPLAY_FILE:-}" ] && [ -s "$TARVOLO_DISPLAY_FILE" ]; then
    DISPLAY=$(cat "$TARVOLO_DISPLAY_FILE")
    export DISPLAY
fi
dpi=$1
shift
font=
face=Tahoma
if [ "$1" = "--font" ]; then
    font=$2
    shift 2
fi
if [ "$1" = "--face" ]; then
    face=$2
    shift 2
fi
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
metrics='HKCU\Control Panel\Desktop\WindowMetrics'
# A LOGFONTW: height (negative: the characters' own), width, escapement,
# orientation, weight, eight one-byte fields, then 32 UTF-16 units of face.
logfont() {
    python3 -c '
import struct, sys
face = sys.argv[2].encode("utf-16-le").ljust(64, b"\0")
print((struct.pack("<5i8B", -int(sys.argv[1]), 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 0, 0) + face).hex())
' "$1" "$face"
}
set_dpi "$dpi" || exit 1
if [ -n "$font" ]; then
    wine reg add "$metrics" /v MessageFont /t REG_BINARY /d "$(logfont "$font")" /f >/dev/null 2>&1 ||
        exit 1
fi
TARVOLO_EXPECTED_DPI=$dpi TARVOLO_EXPECTED_FONT=$font TARVOLO_EXPECTED_FACE=$face wine "$@"
status=$?
[ -z "$font" ] || wine reg delete "$metrics" /v MessageFont /f >/dev/null 2>&1
set_dpi 96
exit $status
