# Steps of the tests that look at the window's pixels; sourced after lib.sh.

# The menu line shows one character after the "1": ink in the second cell
# taller than the caret, none from the fourth cell on (the caret is in the
# third). Cells of cell_w x cell_h pixels on black; leaves the screenshot SHOT.
one_char_echoed() {
  screenshot "$1"
  local w h x y
  read -r w h x y < <(ink_box "$1" "${cell_w}x${cell_h}+${cell_w}+0" 0,0,0)
  (( h > 2 )) &&
    [[ $(ink_box "$1" "$((77 * cell_w))x${cell_h}+$((3 * cell_w))+0" 0,0,0) == "0 0 0 0" ]]
}
