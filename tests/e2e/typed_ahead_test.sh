#!/usr/bin/env bash
# In the window: seventy keys typed while the title is spoken overflow the
# 64-byte key queue; the keys lost are heard as one short default beep
# (1000 Hz), over the speech.
source "$(dirname "$0")/lib.sh"
start_display
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program with-speech
start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
wait_for_window
# The title is spoken for some 6 s; the keys go in well inside it.
xdotool type --delay 5 "$(printf 'x%.0s' $(seq 70))"
wait_for_tone "$work/sound.raw" 1000 0.25 20 || fail "no beep for the keys lost"
wm_close
expect_exit 0 10
mapfile -t beeps < <(audio_tone_at "$work/sound.raw" 1000 0.25)
echo "1000 Hz heard (start, length in ms): ${beeps[*]:-none}"
(( ${#beeps[@]} == 1 )) || fail "${#beeps[@]} beeps of 1000 Hz, expected one: ${beeps[*]}"
read -r start length <<<"${beeps[0]}"
(( length >= 60 && length <= 160 )) || fail "the beep lasts $length ms"
# Not before the title has been said: the keys wait for it.
(( start >= 5000 )) || fail "the beep came $start ms into the capture, during the title"
echo "PASS"
