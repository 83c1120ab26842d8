#!/bin/sh
# Keeps one Wine server running for the whole test run: each Windows program
# then starts at once, and none races a server that is shutting down.
set -e
case "$1" in
start)
    # Output to a file: the server and Wine's helpers outlive this script, and
    # a pipe they held would keep the test runner waiting.
    prefix="${WINEPREFIX:-$HOME/.wine}"
    log="$prefix.log"
    mkdir -p "$prefix"
    wineserver -p >"$log" 2>&1 </dev/null
    wineboot --init >>"$log" 2>&1 </dev/null
    ;;
stop)
    wineserver -k || true
    ;;
esac
