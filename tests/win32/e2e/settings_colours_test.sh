# QUORVA.INI in the Windows folder: CORFUNDO=1 and CORLETRA=14 give yellow on
# blue; no file gives white on black.
source "$(dirname "$0")/lib.sh"
prepare_program

check_colours() {
  local text=$1 background=$2 name=$3
  start_game
  wait_for_window
  sleep 1.5
  screenshot "$name"
  local x y
  read -r x y < <(client_origin "$name" "$background")
    local glyph rest
  glyph=$(colour_count "$name" "20x24+$x+$y" "$text")
  rest=$(colour_count "$name" "400x200+$((x + 60))+$((y + 40))" "$background")
  (( glyph > 0 )) || fail "$name: no pixel of the text colour $text at the top left"
  (( rest == 400 * 200 )) || fail "$name: the background is not $background"
  xdotool key f
  sleep 0.3
  xdotool key Return
  expect_exit 0 20
}

use_settings $'[VIDEO]\nCORFUNDO=1\nCORLETRA=14'
check_colours 255,255,0 0,0,255 yellow_on_blue
use_settings
check_colours 255,255,255 0,0,0 white_on_black
echo "PASS"
