#!/usr/bin/env bash
# Starts PROGRAM and returns once a window titled TITLE is mapped on $DISPLAY;
# fails when nothing is mapped within 20 seconds.
#   time_to_window.sh TITLE PROGRAM [ARGS...]
# Now and then Xvfb refuses a client's connection while it is still closing
# the previous one's; the program then ends at once, and it is started again
# (rarely: about one start in fifty, for the yardstick and the tool alike).
title=$1
shift
deadline=$((SECONDS + 20))
for attempt in 1 2 3; do
    "$@" 2>/dev/null &
    program=$!
    until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
        if ! kill -0 "$program" 2>/dev/null; then
            continue 2
        fi
        if [ $SECONDS -ge $deadline ]; then
            kill "$program" 2>/dev/null
            exit 1
        fi
        sleep 0.005
    done
    kill "$program"
    wait "$program" 2>/dev/null
    exit 0
done
exit 1
