#!/usr/bin/env bash
# Closing the window ends the program at once with exit code 0, whether the
# game waits for the menu line or for the keys of a throw: by Alt+F4, by the
# window manager's close request, and by SIGTERM (a session ending).
source "$(dirname "$0")/lib.sh"
start_display
prepare_program

# Alt+F4 at the menu, with a half-typed line pending.
start_game
wait_for_window
sleep 0.5
xdotool key x
sleep 0.2
xdotool key alt+F4
expect_exit 0 5

# The close box during a game, at the first throw's prompt.
start_game
wait_for_window
xdotool key Return
sleep 1
wm_close
expect_exit 0 5

# SIGTERM at the menu ends the program as a close does, not by the signal.
start_game
wait_for_window
sleep 0.5
kill -TERM "$game_pid"
expect_exit 0 5
echo "PASS"
