#!/usr/bin/env bash
# Starts PROGRAM and returns once a window titled TITLE is mapped on $DISPLAY;
# fails when the program ends first or nothing is mapped within 20 seconds.
#   time_to_window.sh TITLE PROGRAM [ARGS...]
title=$1
shift
"$@" 2>/dev/null &
program=$!
deadline=$((SECONDS + 20))
until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
    if ! kill -0 "$program" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
        kill "$program" 2>/dev/null
        exit 1
    fi
done
kill "$program"
wait "$program" 2>/dev/null
exit 0
