#!/usr/bin/env bash
# Ctrl+Break ends the program with exit code 255 (kExitAborted): at the menu,
# and at a throw prompt while a game is under way.
source "$(dirname "$0")/lib.sh"
start_display
prepare_program

start_game
wait_for_window
sleep 0.5
xdotool key ctrl+Pause
expect_exit 255 5

start_game
wait_for_window
xdotool key Return
sleep 1
xdotool key ctrl+Pause
expect_exit 255 5
echo "PASS"
