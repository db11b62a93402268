# With Braille mode on in QUORVA.INI the dot keys F D S J K L type through
# chords into the menu line: a chord's character is echoed and edited like a
# typed one, and "f" (dots 1-2-4) then Enter quits.  The switch turns the
# mode off, after which the same keys type their own letters: Ctrl+Alt+F12,
# the key a Windows player presses, and Ctrl+Shift+F12, its other binding.
source "$(dirname "$0")/lib.sh"
prepare_program
use_settings $'[BRAILLE]\nMODO=1'
windows_function_keys

# The line shows one character after the "1": ink in the second cell taller
# than the caret, none from the fourth cell on (the caret is in the third).
one_char_echoed() {
  screenshot "$1"
  local w h x y
  read -r w h x y < <(ink_box "$1" "$(client_area "$cell_w" "$cell_h" "$cell_w" 0)" 0,0,0)
  (( h > 2 )) &&
    [[ $(ink_box "$1" "$(client_area $((77 * cell_w)) "$cell_h" $((3 * cell_w)) 0)" 0,0,0) == "0 0 0 0" ]]
}

# Nothing typed after the "1": at most the caret's rows in the second cell.
line_empty() {
  screenshot "$1"
  local w h x y
  read -r w h x y < <(ink_box "$1" "$(client_area $((79 * cell_w)) "$cell_h" "$cell_w" 0)" 0,0,0)
  (( h <= 2 ))
}

cell_of() {
  convert "$work/$1.png" -crop "$(client_area "$cell_w" "$cell_h" "$cell_w" 0)" +repage "$work/$1-cell.png"
}

start_at_menu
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

for switch in ctrl+alt+F12 ctrl+shift+F12; do
  start_at_menu
  xdotool key "$switch"
  # Keys during the switch's 200 ms tone still meet the old mode.
  sleep 1
  xdotool key x
  wait_until 3 one_char_echoed "typed-x" || fail "after $switch the typed x echoed no single character"
  cell_of typed-x
  differing=$(compare -metric AE "$work/chord-x-cell.png" "$work/typed-x-cell.png" null: 2>&1 || true)
  [[ "$differing" == 0 ]] || fail "after $switch the chord's character is not the typed x ($differing pixels differ)"
  xdotool key BackSpace f Return
  expect_exit 0 20
done
echo "PASS"
