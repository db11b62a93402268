#!/usr/bin/env bash
# A phrase never holds up the end of the program: a request to end while
# one plays acts within a second (SIGTERM and the close box during the
# title, Alt+F4 and Ctrl+Break during the 36 s help).  A speech file whose
# header claims another rate is named once on stderr and nothing of it is
# played.
source "$(dirname "$0")/lib.sh"
start_display
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program with-speech

# Sends the request with the given command and expects the end with code
# within a second of it.
expect_prompt_end() {
  local code=$1; shift
  local sent ms
  sent=$(date +%s%N)
  "$@"
  expect_exit "$code" 5
  ms=$(( ($(date +%s%N) - sent) / 1000000 ))
  (( ms < 1000 )) || fail "'$*' took $ms ms to end the program"
  echo "'$*' during a phrase: ended with $code after $ms ms"
}

# During the first title phrase.
start_game
wait_for_window
sleep 0.5
expect_prompt_end 0 kill -TERM "$game_pid"

start_game
wait_for_window
sleep 0.5
expect_prompt_end 0 wm_close

# During the help: F1 and Enter typed during the title; the help begins
# about 6 s after the start.
for request in "0 alt+F4" "255 ctrl+Pause"; do
  read -r code keys <<<"$request"
  start_game
  wait_for_window
  xdotool key F1 Return
  sleep 9
  kill -0 "$game_pid" || fail "the game ended before the help"
  expect_prompt_end "$code" xdotool key "$keys"
done

# A speech file whose header says 100 Hz: the title is silent and at once,
# the line typed then quits, and the reason is said once.
fmt=$(grep -obUaP 'fmt ' "$work/ajj.dat" | head -n 1 | cut -d: -f1)
[[ -n "$fmt" ]] || fail "no fmt chunk in the speech file"
printf '\x64\x00\x00\x00' | dd of="$work/ajj.dat" bs=1 seek=$((fmt + 12)) conv=notrunc status=none
start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/speech.raw"
wait_for_window
xdotool key f Return
expect_exit 0 10
[[ $(grep -c "speech file" "$work/stderr.txt") == 1 ]] || {
  cat "$work/stderr.txt" >&2
  fail "the speech file's fault is not named exactly once"
}
grep -q "100 Hz" "$work/stderr.txt" || fail "the rate is not named: $(cat "$work/stderr.txt")"
# Only the three exit tones were heard.
sounds=$(audio_segments "$work/speech.raw" | wc -l)
[[ "$sounds" == 3 ]] || fail "$sounds sounds in the capture, expected the 3 exit tones"
echo "PASS"
