#!/bin/sh
# Runs a Windows program under Wine: the tests' runner. A test run's Wine
# session names its X display in the file TARVOLO_DISPLAY_FILE, since the
# display is the one its server picked; elsewhere DISPLAY stays as it is.
if [ -n "${TARVOLO_DISPLAY_FILE:-}" ] && [ -s "$TARVOLO_DISPLAY_FILE" ]; then
    DISPLAY=$(cat "$TARVOLO_DISPLAY_FILE")
    export DISPLAY
fi
exec wine "$@"
