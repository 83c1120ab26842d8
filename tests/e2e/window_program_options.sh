#!/bin/sh
# The window program answers --help and --version without a window; without
# a display, or without a platform plugin it can load, it says which in one
# line and ends with status 1.
#   window_program_options.sh PROGRAM VERSION
program=$1
version=$2
fail() { echo "FAIL: $*"; exit 1; }
[ "$("$program" --version)" = "tarvolo-chants-tool $version" ] || fail "--version"
[ "$("$program" -V)" = "tarvolo-chants-tool $version" ] || fail "-V"
"$program" --help | grep -q '^Uso: tarvolo-chants-tool' || fail "--help"
"$program" -h | grep -q '^Uso: tarvolo-chants-tool' || fail "-h"
# A mistaken option is named, with the usage, before any display is sought.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --bogus 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || fail "status $status for --bogus"
printf '%s\n' "$err" | grep -q '^tarvolo-chants-tool: opción desconocida "--bogus"$' ||
    fail "--bogus: $err"
printf '%s\n' "$err" | grep -q '^Uso: tarvolo-chants-tool' || fail "--bogus without usage: $err"
err=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "status $status without a display"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "more than one line: $err"
printf '%s\n' "$err" | grep -q '^tarvolo-chants-tool: no se puede mostrar la ventana: no hay pantalla' ||
    fail "the line says: $err"
# A display, but a platform plugin that cannot be loaded: the line says so,
# and names the package that holds the X11 plugin on this system, as the
# package manager tells it.
package=$(dpkg-query --search '*/qt6/plugins/platforms/libqxcb.so' | head -n 1 | cut -d: -f1)
[ -n "$package" ] || fail "no package holds the xcb plugin here"
err=$(DISPLAY=:0 QT_QPA_PLATFORM=nosuchplugin "$program" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || fail "status $status without a platform plugin"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "more than one line: $err"
printf '%s\n' "$err" | grep -q "complemento de plataforma (instale o reinstale el paquete $package)\$" ||
    fail "the line says: $err"
echo "the window program answers its options and tells a missing display"
