#!/usr/bin/env bash
# Holding the right mouse button shows the window enlarged by the factor of
# QUORVA.INI (2 by default) around the pointer; releasing it brings the plain
# screen back. With the pointer at the window's corner the enlarged view
# starts at the corner too, so the menu's "1" keeps its place and grows.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_window.sh"
start_display
prepare_program

near() { (( $1 - $2 <= 1 && $2 - $1 <= 1 )); }

# The ink of the digit, in the first F x F cells, is the plain ink's box
# scaled by F; the next F cells below the first row are dark when F is 1.
digit_scaled() {
  local f=$1 w h x y below
  screenshot view
  read -r w h x y < <(ink_box view "$((f * cell_w))x$((f * cell_h))+0+0" 0,0,0)
  below=$(ink_box view "$((2 * cell_w))x${cell_h}+0+${cell_h}" 0,0,0)
  near "$w" $((f * plain_w)) && near "$h" $((f * plain_h)) &&
    near "$x" $((f * plain_x)) && near "$y" $((f * plain_y)) &&
    { (( f > 1 )) || [[ "$below" == "0 0 0 0" ]]; }
}

check_magnifier() {
  local factor=$1
  start_game
  wait_for_window
  measure_cells
  wait_until 20 menu_shown "$cell_w" "$cell_h" 0,0,0 || fail "the menu screen did not appear"
  read -r plain_w plain_h plain_x plain_y < <(ink_box menu "${cell_w}x${cell_h}+0+0" 0,0,0)
  xdotool mousemove --window "$window_id" 0 0
  sleep 0.2
  xdotool mousedown 3
  wait_until 3 digit_scaled "$factor" || {
    xdotool mouseup 3
    fail "factor $factor: the digit's ink is $(ink_box view "$((factor * cell_w))x$((factor * cell_h))+0+0" 0,0,0), plain $plain_w $plain_h $plain_x $plain_y"
  }
  xdotool mouseup 3
  wait_until 3 digit_scaled 1 || fail "factor $factor: the plain screen did not come back"
  xdotool key f Return
  expect_exit 0 20
}

use_settings
check_magnifier 2

use_settings $'[VIDEO]\nAMPLIF=3'
check_magnifier 3
echo "PASS"
