#!/usr/bin/env bash
# The title screen is shown and spoken: its three phrases and the digit
# "1" are heard back to back, and keys typed meanwhile are answered only
# after them.  Without the speech file the same start is silent and at once,
# and only the exit tones are heard.
source "$(dirname "$0")/lib.sh"
start_display
# No settings file: the default colours, white on black.
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"

# With the speech file.
prepare_program with-speech
started=$(date +%s%N)
start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speech.raw"
wait_for_window
measure_cells
sleep 0.5
# The title while it is spoken: three lines of white text, nothing below.
screenshot title
[[ $(has_white title "$((8 * cell_w))x${cell_h}+0+0") == 1 ]] || fail "no PINORAMA on the first row"
[[ $(has_white title "$((20 * cell_w))x${cell_h}+$((9 * cell_w))+0") == 0 ]] ||
  fail "more than PINORAMA on the first row"
[[ $(has_white title "$((25 * cell_w))x${cell_h}+0+${cell_h}") == 1 ]] || fail "no second title line"
[[ $(has_white title "$((21 * cell_w))x${cell_h}+0+$((2 * cell_h))") == 1 ]] || fail "no third title line"
[[ $(has_white title "$((80 * cell_w))x$((22 * cell_h))+0+$((3 * cell_h))") == 0 ]] ||
  fail "text below the title"
# Typed while the title is spoken: quit.
xdotool key f Return
sent=$(date +%s%N)
expect_exit 0 20
# At least 5 s of speech from the start, then 0.7 s of exit tones.
waited_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
least_ms=$(( 5700 - (sent - started) / 1000000 ))
(( waited_ms >= least_ms )) ||
  fail "the game quit $waited_ms ms after the keys, before the speech could end"

expect_exit_tones "$work/speech.raw"
read -r speech_start _ <<<"$(audio_segments "$work/speech.raw" | head -n 1)"
speech_end=$(audio_segments "$work/speech.raw" | awk -v t="$tones_start" '$1 < t { e = $2 } END { print e }')
speech_ms=$(( (speech_end - speech_start) * 1000 / audio_rate ))
# The four spans last 5.99 s together; each ends in a little silence.
(( speech_ms >= 5000 && speech_ms <= 6600 )) || fail "the title speech lasts $speech_ms ms"

# Without the speech file.
rm "$work/ajj.dat"
start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/silent.raw"
wait_for_window
# The silent title gives way at once to the menu's "1" (looked at a few
# times: on a busy machine the first look may come before the menu).
silent_menu_shown() {
  screenshot menu
  # (The caret may show in the cell after the 1.)
  [[ $(has_white menu "${cell_w}x${cell_h}+0+0") == 1 &&
     $(has_white menu "$((78 * cell_w))x${cell_h}+$((2 * cell_w))+0") == 0 &&
     $(has_white menu "$((80 * cell_w))x$((24 * cell_h))+0+${cell_h}") == 0 ]]
}
shown=0
for _ in $(seq 20); do
  if silent_menu_shown; then shown=1; break; fi
  sleep 0.25
done
((shown)) || fail "the menu does not show the 1 alone"
xdotool key f Return
expect_exit 0 5
expect_exit_tones "$work/silent.raw"
[[ $(audio_segments "$work/silent.raw" | wc -l) == 3 ]] || fail "sounds besides the exit tones"
echo "PASS"
