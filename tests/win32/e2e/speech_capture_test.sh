# With ajj.dat beside the program, the title speech (and the menu's digit)
# is heard sample for sample as the file's spans, then the three exit tones.  The sound is
# captured with ALSA's file plugin (Wine plays through ALSA), every sound
# converted to the speech file's format and appended to one capture.
source "$(dirname "$0")/lib.sh"
prepare_program with-speech
use_settings
capture=$work/capture.raw
capture_sound "$capture"

start_game HOME="$work/home"
wait_for_window
sleep 8
xdotool key f
sleep 0.3
xdotool key Return
expect_exit 0 20
[[ -s "$capture" ]] || fail "nothing was heard"

heard_as_title_spans "$capture" || fail "the title is not heard as the speech file's spans"
# Then the exit tones.
captured=$(stat -c %s "$capture")
(( captured > title_bytes + 3 * 2 * 22050 / 20 )) || fail "no exit tones after the title speech"
echo "PASS"
