#!/usr/bin/env bash
# The window holds between 16 x 4 and 80 x 25 character cells whatever size it
# is asked to take (no window manager here: the program itself must hold the
# limits), and it starts maximized, that is 80 x 25 cells at the display's
# top-left corner, unless CANTOTELA's second letter is S.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_window.sh"
start_display 1280x1024x24
prepare_program

size_is() { [[ $(window_geometry | cut -d' ' -f3-) == "$1 $2" ]]; }

# Asks for a size and expects the window to settle at WIDTH x HEIGHT.
resize_to() {
  local asked_w=$1 asked_h=$2 width=$3 height=$4
  xdotool windowsize "$window_id" "$asked_w" "$asked_h"
  wait_until 3 size_is "$width" "$height" ||
    fail "asked for ${asked_w}x${asked_h}: $(window_geometry), expected ${width}x${height}"
}

# Cells of CW x CH pixels. The limits are also advertised, for the window
# managers that hold them.
check_limits() {
  local cw=$1 ch=$2 hints
  hints=$(xprop -id "$window_id" WM_NORMAL_HINTS)
  [[ "$hints" == *"minimum size: $((16 * cw)) by $((4 * ch))"* &&
     "$hints" == *"maximum size: $((80 * cw)) by $((25 * ch))"* ]] ||
    fail "size limits not advertised: $hints"
  resize_to 50 50 $((16 * cw)) $((4 * ch))
  resize_to 3000 3000 $((80 * cw)) $((25 * ch))
  resize_to 20 3000 $((16 * cw)) $((25 * ch))
  # A size within the limits is kept.
  resize_to $((40 * cw + 3)) $((10 * ch + 1)) $((40 * cw + 3)) $((10 * ch + 1))
}

quit_from_menu() {
  xdotool key f Return
  expect_exit 0 20
}

# Defaults: cells of 9 x 22 pixels, started maximized.
use_settings
start_game
wait_for_window
read -r x y w h < <(window_geometry)
[[ "$x $y $w $h" == "0 0 720 550" ]] ||
  fail "default start at $x,$y, ${w}x${h}; expected maximized: 0,0, 720x550"
check_limits 9 22
quit_from_menu

# Started normal, with cells of 10 x 20 pixels: the full text screen, where
# the platform places it.
use_settings $'[VIDEO]\nCANTOTELA=NS\nLARGURALETRA=10\nALTURALETRA=20'
start_game
wait_for_window
read -r x y w h < <(window_geometry)
[[ "$w $h" == "800 500" ]] || fail "normal start of ${w}x${h}; expected 800x500"
[[ "$x $y" != "0 0" ]] || fail "the normal start took the maximized place"
check_limits 10 20
quit_from_menu
echo "PASS"
