#!/bin/sh
# Runs a Windows test program at a display scale: Wine's LogPixels set to
# DPI for the program's start (Windows reads it when a program starts), and
# put back to 96 after it. TARVOLO_EXPECTED_DPI tells the program.
#   at_scale.sh DPI PROGRAM [ARGS...]
dpi=$1
shift
set_dpi() {
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
set_dpi "$dpi" || exit 1
TARVOLO_EXPECTED_DPI=$dpi wine "$@"
status=$?
set_dpi 96
exit $status
