# The title screen and the menu come up; f then Enter ends the program with 0.
source "$(dirname "$0")/lib.sh"
prepare_program
use_settings
started=$(date +%s%N)
start_game
wait_for_window
echo "window after $(( ($(date +%s%N) - started) / 1000000 )) ms"
sleep 1.5
screenshot menu
read -r x y < <(client_origin menu 0,0,0)
# The menu screen shows only "1" at the top left, white on black.
white=$(colour_count menu "20x24+$x+$y" 255,255,255)
black=$(colour_count menu "400x200+$((x + 60))+$((y + 40))" 0,0,0)
(( white > 0 )) || fail "no digit at the top left"
(( black == 400 * 200 )) || fail "the screen below the digit is not black"
xdotool key f
sleep 0.3
xdotool key Return
expect_exit 0 20
echo "PASS"
