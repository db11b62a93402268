# VOZ=LEITOR where the Windows voice takes no text (Wine's SAPI voice is
# created but does not speak): a box says so once, standard error names the
# reason once, and the title is heard in the game's own voice (its first
# phrase, the one the voice was asked for, sample for sample: what a busy
# machine's capture keeps whole), with no second box on the way.  The call sequence of a voice that
# does speak is checked by the unit test of the wait (text_voice_test).
source "$(dirname "$0")/lib.sh"
prepare_program with-speech
use_settings $'[PINORAMA]\nVOZ=LEITOR'
capture=$work/capture.raw
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
capture_sound "$capture"

start_game HOME="$work/home"
answer_no_speech_box
wait_for_window
wait_until 20 measure_client 2>/dev/null || fail "no window on black appeared"
wait_until 30 menu_shown || fail "the menu screen did not appear"
no_speech_box_shown && fail "the box came twice"
xdotool key f Return
if ! wait_until 20 game_ended; then
  # Which side failed: the keys (nothing echoed after the "1") or the end
  # (the "f" echoed, or the window already gone while the process stays).
  screenshot after_keys
  fail "the game did not end within 20 s after f Enter; on the menu line after its first" \
    "cell: ink $(ink_box after_keys "$(client_area $((79 * cell_w)) "$cell_h" "$cell_w" 0)" 0,0,0);" \
    "on the whole client area: ink $(ink_box after_keys "$(client_area $((80 * cell_w)) \
    $((25 * cell_h)) 0 0)" 0,0,0)"
fi
expect_exit 0 1

heard_as_title_spans "$capture" 1 || fail "the title is not heard in the game's own voice"
[[ $(grep -c "no Windows voice" "$work/stderr.txt") == 1 ]] ||
  fail "the reason is not named once on standard error: $(cat "$work/stderr.txt")"
echo "$(grep "no Windows voice" "$work/stderr.txt")"
echo "PASS"
