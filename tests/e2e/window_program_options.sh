#!/bin/sh
# The window program answers --help and --version without a window, and
# without a display says so in one line and ends with status 1.
#   window_program_options.sh PROGRAM VERSION
program=$1
version=$2
fail() { echo "FAIL: $*"; exit 1; }
[ "$("$program" --version)" = "tarvolo-chants-tool $version" ] || fail "--version"
[ "$("$program" -V)" = "tarvolo-chants-tool $version" ] || fail "-V"
"$program" --help | grep -q '^Usage: tarvolo-chants-tool' || fail "--help"
"$program" -h | grep -q '^Usage: tarvolo-chants-tool' || fail "-h"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "status $status without a display"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "more than one line: $err"
printf '%s\n' "$err" | grep -q '^tarvolo-chants-tool: cannot show the window: no display' ||
    fail "the line says: $err"
echo "the window program answers its options and tells a missing display"
