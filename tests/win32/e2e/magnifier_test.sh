# Holding the right mouse button shows the window enlarged by the factor of
# QUORVA.INI (2 by default) around the pointer; releasing it brings the plain
# screen back, also where the button comes up outside the window.  With the
# pointer at the client area's corner the enlarged view starts at the corner
# too, so the menu's "1" keeps its place and grows.
source "$(dirname "$0")/lib.sh"
prepare_program

near() { (( $1 - $2 <= 1 && $2 - $1 <= 1 )); }

# The ink of the digit, in the first F x F cells, is the plain ink's box
# scaled by F; the next two cells below the first row are dark when F is 1.
digit_scaled() {
  local f=$1 w h x y below
  screenshot view
  read -r w h x y < <(ink_box view "$(client_area $((f * cell_w)) $((f * cell_h)) 0 0)" 0,0,0)
  below=$(ink_box view "$(client_area $((2 * cell_w)) "$cell_h" 0 "$cell_h")" 0,0,0)
  near "$w" $((f * plain_w)) && near "$h" $((f * plain_h)) &&
    near "$x" $((f * plain_x)) && near "$y" $((f * plain_y)) &&
    { (( f > 1 )) || [[ "$below" == "0 0 0 0" ]]; }
}

# RELEASE_AT: "window" (the button comes up where it went down) or
# "outside" (the pointer leaves the window with the button held).
check_magnifier() {
  local factor=$1 release_at=$2
  start_at_menu
  read -r plain_w plain_h plain_x plain_y < <(ink_box menu "$(client_area "$cell_w" "$cell_h" 0 0)" 0,0,0)
  xdotool mousemove "$client_x" "$client_y"
  sleep 0.2
  xdotool mousedown 3
  wait_until 3 digit_scaled "$factor" || {
    xdotool mouseup 3
    fail "factor $factor: the digit's ink is $(ink_box view "$(client_area $((factor * cell_w)) $((factor * cell_h)) 0 0)" 0,0,0), plain $plain_w $plain_h $plain_x $plain_y"
  }
  if [[ "$release_at" == outside ]]; then
    local x y w h
    read -r x y w h < <(window_geometry)
    xdotool mousemove $((x + w + 100)) $((y + h + 100))
    sleep 0.2
  fi
  xdotool mouseup 3
  wait_until 3 digit_scaled 1 || fail "factor $factor, released $release_at: the plain screen did not come back"
  xdotool key f
  sleep 0.3
  xdotool key Return
  expect_exit 0 20
}

use_settings
check_magnifier 2 window
use_settings $'[VIDEO]\nAMPLIF=3'
check_magnifier 3 outside
echo "PASS"
