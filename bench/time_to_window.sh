#!/usr/bin/env bash
# Starts PROGRAM and returns once a window titled TITLE is mapped on $DISPLAY;
# fails when nothing is mapped within 20 seconds, or the program ends first.
# The X server must run with -noreset: one that resets when its last client
# leaves refuses the connections that come while it does.
#   time_to_window.sh TITLE PROGRAM [ARGS...]
title=$1
shift
deadline=$((SECONDS + 20))
"$@" 2>/dev/null &
program=$!
until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
    if ! kill -0 "$program" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
        kill "$program" 2>/dev/null
        exit 1
    fi
    sleep 0.005
done
kill "$program"
wait "$program" 2>/dev/null
exit 0
