#!/usr/bin/env bash
# In a terminal: a player who types ahead while the title is spoken fills
# the 64-byte key queue; the keys that do not fit are lost, and the player
# hears that they were: one short default beep (1000 Hz), not one for
# every key lost.
source "$(dirname "$0")/lib_terminal.sh"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program with-speech
start_shell
start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=sound.raw
wait_for_text '^PINORAMA *$' 10 || fail "no title"
# Seventy keys at once, well inside the title's speech (some 6 s).
keys -l "$(printf 'x%.0s' $(seq 70))"
# They are taken once the title has been said: 64 of them echoed at the menu.
wait_for_text "^1x{64} *\$" 20 || fail "the menu does not show the 64 keys that fit"
wait_for_tone "$work/sound.raw" 1000 0.25 || fail "no beep for the keys lost"
kill -TERM "$(game_process)"
expect_exit 0 5
mapfile -t beeps < <(audio_tone_at "$work/sound.raw" 1000 0.25)
echo "1000 Hz heard (start, length in ms): ${beeps[*]:-none}"
(( ${#beeps[@]} == 1 )) || fail "${#beeps[@]} beeps of 1000 Hz, expected one: ${beeps[*]}"
read -r _ length <<<"${beeps[0]}"
(( length >= 60 && length <= 160 )) || fail "the beep lasts $length ms"
expect_shell_back
echo "PASS"
