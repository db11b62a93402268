# With INTERROMPER=S in the [PINORAMA] section, f and Enter typed during the
# title speech end the program at once; without it, after the speech.
source "$(dirname "$0")/lib.sh"
prepare_program with-speech
discard_sound

quit_during_title() {
  local sent
  start_game HOME="$work/home"
  wait_for_window
  sleep 0.3
  sent=$(date +%s%N)
  xdotool key f
  xdotool key Return
  expect_exit 0 20
  echo $(( ($(date +%s%N) - sent) / 1000000 ))
}

use_settings $'[PINORAMA]\nINTERROMPER=S'
cut_ms=$(quit_during_title)
use_settings
whole_ms=$(quit_during_title)
echo "cut short: $cut_ms ms; heard to the end: $whole_ms ms"
# The exit tones and the end of the process take about a second either way.
(( cut_ms < 1800 )) || fail "with INTERROMPER=S the program ended $cut_ms ms after the keys"
(( whole_ms > cut_ms + 700 )) || fail "without it the speech was cut short too ($whole_ms ms)"
echo "PASS"
