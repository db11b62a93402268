#!/usr/bin/env bash
# With Braille mode on in QUORVA.INI the dot keys F D S J K L type through
# chords into the menu line: a chord's character is echoed and edited like a
# typed one, and "f" (dots 1-2-4) then Enter quits. The switch key turns the
# mode off, after which the same keys type their own letters. The X server's
# keymap takes Ctrl+Alt+F12 for itself (a screen switch that no client ever
# sees), so the switches go by the program's other bindings, Ctrl+Alt+Shift
# and Ctrl+Shift.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_window.sh"
start_display
prepare_program
use_settings $'[BRAILLE]\nMODO=1'

start_at_menu() {
  start_game
  wait_for_window
  measure_cells
  wait_until 20 menu_shown "$cell_w" "$cell_h" 0,0,0 || fail "the menu screen did not appear"
}

# Nothing typed after the "1": only the caret's two rows in the second cell.
line_empty() {
  screenshot "$1"
  local w h x y
  read -r w h x y < <(ink_box "$1" "$((79 * cell_w))x${cell_h}+${cell_w}+0" 0,0,0)
  (( h <= 2 ))
}

cell_of() { convert "$work/$1.png" -crop "${cell_w}x${cell_h}+${cell_w}+0" +repage "$work/$1-cell.png"; }

start_at_menu
# The binding that every desktop passes: off, and on again in mode 1.
xdotool key ctrl+alt+shift+F12
sleep 0.5
xdotool key ctrl+alt+shift+F11
sleep 0.5
# Dots 1-3-4-6: "x".
chord f s j l
wait_until 3 one_char_echoed chord-x || fail "the chord echoed no single character"
cell_of chord-x
xdotool key BackSpace
wait_until 3 line_empty erased || fail "BackSpace did not take the chord's character back"
chord f d j
wait_until 3 one_char_echoed chord-f || fail "the chord f echoed no single character"
xdotool key Return
expect_exit 0 20

start_at_menu
xdotool key ctrl+shift+F12
# Keys during the switch's 200 ms tone still meet the old mode.
sleep 1
xdotool key x
wait_until 3 one_char_echoed typed-x || fail "the typed x echoed no single character"
cell_of typed-x
differing=$(compare -metric AE "$work/chord-x-cell.png" "$work/typed-x-cell.png" null: 2>&1 || true)
[[ "$differing" == 0 ]] || fail "the chord's character is not the typed x ($differing pixels differ)"
xdotool key BackSpace f Return
expect_exit 0 20
echo "PASS"
