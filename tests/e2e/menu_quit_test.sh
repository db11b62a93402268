#!/usr/bin/env bash
# 'f' then Enter at the menu ends the game with exit code 0, after the title
# screen has given way to the "1" the menu waits on.
source "$(dirname "$0")/lib.sh"
start_display
prepare_program
start_game
wait_for_window
sleep 1
# The menu screen shows only "1" at the top left: white pixels in the first
# cell, none in the cells after it.
screenshot menu
white=$(convert "$work/menu.png" -crop 30x30+0+0 -fill black +opaque white -format '%[fx:mean>0?1:0]' info:)
rest=$(convert "$work/menu.png" -crop 400x100+40+0 -fill black +opaque white -format '%[fx:mean>0?1:0]' info:)
[[ "$white" == 1 ]] || fail "no digit at the top left"
[[ "$rest" == 0 ]] || fail "more than the digit on the menu screen"
xdotool key f Return
expect_exit 0 20
echo "PASS"
