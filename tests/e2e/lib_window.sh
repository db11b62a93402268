# Steps of the tests that look at the window's pixels; sourced after lib.sh.
# The tables of the window's ends (window_ends_test, asan_ends_test) bring
# the game to a place (at_*) and end it there (the ways to end below); a
# step that fails names the table's $row, and the phrases are listened for
# in the capture $capture.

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

# The title: PINORAMA alone on the first row, two more lines, nothing below.
title_shown() {
  screenshot title
  [[ $(ink_box title "$((8 * cell_w))x${cell_h}+0+0" 0,0,0) != "0 0 0 0" &&
     $(ink_box title "$((71 * cell_w))x${cell_h}+$((9 * cell_w))+0" 0,0,0) == "0 0 0 0" &&
     $(ink_box title "$((80 * cell_w))x${cell_h}+0+${cell_h}" 0,0,0) != "0 0 0 0" &&
     $(ink_box title "$((80 * cell_w))x${cell_h}+0+$((2 * cell_h))" 0,0,0) != "0 0 0 0" &&
     $(ink_box title "$((80 * cell_w))x$((22 * cell_h))+0+$((3 * cell_h))" 0,0,0) == "0 0 0 0" ]]
}

# The help: AJUDA alone on the first row (no caret while it is said).
help_shown() {
  screenshot help
  [[ $(ink_box help "$((5 * cell_w))x${cell_h}+0+0" 0,0,0) != "0 0 0 0" &&
     $(ink_box help "$((74 * cell_w))x${cell_h}+$((6 * cell_w))+0" 0,0,0) == "0 0 0 0" &&
     $(ink_box help "$((80 * cell_w))x$((24 * cell_h))+0+${cell_h}" 0,0,0) == "0 0 0 0" ]]
}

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

at_menu() {
  wait_until 30 menu_shown "$cell_w" "$cell_h" 0,0,0 || fail "$row: the menu screen did not appear"
}
at_menu_typed() {
  at_menu
  xdotool key x
  wait_until 5 one_char_echoed typed || fail "$row: the x typed is not on the menu line"
}
at_throw() {
  at_menu
  xdotool key Return
  wait_until 20 throw_prompt_shown || fail "$row: the first throw's prompt did not appear"
}
at_title_phrase() {
  wait_until 20 eval 'sounding "$capture" && title_shown' || fail "$row: the title is not being said"
}
at_help_phrase() {
  at_menu
  xdotool key F1 Return
  wait_until 20 eval 'sounding "$capture" && help_shown' || fail "$row: the help is not being said"
}

# ---- How it ends ----

alt_f4() { xdotool key alt+F4; }
close_box() { wm_close; }
sigterm() { kill -TERM "$game_pid"; }
ctrl_break() { xdotool key ctrl+Pause; }
quit_line() { xdotool key f Return; }
