#!/usr/bin/env bash
# VOZ=LEITOR in the window: the title's phrases go as text to a speech
# service (a fake one, 200 ms a character) and are waited for; closing the
# window or Ctrl+Break during a phrase cancels it and ends the game at once.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_speech_service.sh"
start_display
config="$work/config"
mkdir -p "$config"
printf '[PINORAMA]\r\nVOZ=LEITOR\r\n' >"$config/QUORVA.INI"
export XDG_CONFIG_HOME="$config" XDG_CONFIG_DIRS="$work/no-config"
export SPEECHD_ADDRESS="unix_socket:$work/ssip.sock"
prepare_program with-speech
start_speech_service 200
trap 'kill "$service_pid" 2>/dev/null || true; cleanup_run_folder' EXIT

# expect_prompt_end CODE COMMAND...: the request ends the game within a
# second, and the phrase being said is cancelled.
expect_prompt_end() {
  local code=$1; shift
  local sent ms last
  sent=$(date +%s%N)
  "$@"
  expect_exit "$code" 5
  ms=$(( ($(date +%s%N) - sent) / 1000000 ))
  (( ms < 1000 )) || fail "'$*' took $ms ms to end the program"
  wait_said "$(( $(said_count) ))" 2
  last=$(said_count)
  [[ "$(field "$last" ended)" == "canceled" ]] || fail "'$*' did not cancel the phrase"
  echo "'$*' during a phrase: ended with $code after $ms ms, the phrase cancelled"
}

# The first phrase waited for to its end, then the close box during the
# second (5 s).  Nothing is said about speech on standard error.
start_game
wait_for_window
wait_said 1 5
[[ "$(field 1 text)" == "Pinorama." && "$(field 1 ended)" == "end" ]] ||
  fail "the title's first phrase was not said whole"
sleep 0.5
expect_prompt_end 0 wm_close
[[ "$(field 2 text)" == "Tecle enter para iniciar." ]] || fail "the second phrase is '$(field 2 text)'"

# Ctrl+Break during the first phrase (1.8 s).
start_game
wait_for_window
sleep 0.5
expect_prompt_end 255 xdotool key ctrl+Pause
! grep -i "speech" "$work/stderr.txt" >&2 || fail "a complaint about speech on standard error"
echo "PASS"
