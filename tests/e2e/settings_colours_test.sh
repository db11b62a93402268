#!/usr/bin/env bash
# The colours of QUORVA.INI reach the screen: CORFUNDO 1 with CORLETRA 14 is
# yellow text on blue; with no settings file, white on black.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_window.sh"
start_display
prepare_program

# Checks the menu screen: the "1" has pixels of exactly the text colour, and
# its cell's top row and everything else but the caret's cell are exactly the
# background colour.
check_colours() {
  local text=$1 background=$2
  start_game
  wait_for_window
  measure_cells
  wait_until 20 menu_shown "$cell_w" "$cell_h" "$background" ||
    fail "the menu screen did not appear"
  local glyph top rest lower
  glyph=$(colour_count menu "${cell_w}x${cell_h}+0+0" "$text")
  top=$(colour_count menu "${cell_w}x1+0+0" "$background")
  rest=$(colour_count menu "$((78 * cell_w))x${cell_h}+$((2 * cell_w))+0" "$background")
  lower=$(colour_count menu "$((80 * cell_w))x$((24 * cell_h))+0+${cell_h}" "$background")
  (( glyph > 0 )) || fail "no pixel of the text colour $text in the digit's cell"
  (( top == cell_w && rest == 78 * cell_w * cell_h && lower == 80 * cell_w * 24 * cell_h )) ||
    fail "the background is not $background everywhere"
  xdotool key f Return
  expect_exit 0 20
}

use_settings $'[VIDEO]\nCORFUNDO=1\nCORLETRA=14'
check_colours 255,255,0 0,0,255

use_settings
check_colours 255,255,255 0,0,0
echo "PASS"
