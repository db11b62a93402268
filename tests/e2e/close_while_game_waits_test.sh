#!/usr/bin/env bash
# Alt+F4 while a game waits for the first throw's key closes the window and
# ends the program at once with exit code 0.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_window.sh"
start_display
prepare_program
use_settings

# "PRIMEIRO LANCE" on the first row: a glyph in its fourteenth cell, the
# caret of the key wait in the next, and nothing after it or below.
throw_prompt_shown() {
  screenshot prompt
  local w h x y
  read -r w h x y < <(ink_box prompt "${cell_w}x${cell_h}+$((13 * cell_w))+0" 0,0,0)
  (( h > 2 )) &&
    [[ $(ink_box prompt "${cell_w}x${cell_h}+$((14 * cell_w))+0" 0,0,0) != "0 0 0 0" &&
       $(ink_box prompt "$((65 * cell_w))x${cell_h}+$((15 * cell_w))+0" 0,0,0) == "0 0 0 0" &&
       $(ink_box prompt "$((80 * cell_w))x$((24 * cell_h))+0+${cell_h}" 0,0,0) == "0 0 0 0" ]]
}

start_game
wait_for_window
measure_cells
wait_until 20 menu_shown "$cell_w" "$cell_h" 0,0,0 || fail "the menu screen did not appear"
xdotool key Return
wait_until 20 throw_prompt_shown || fail "the first throw's prompt did not appear"
xdotool key alt+F4
expect_exit 0 5
echo "PASS"
