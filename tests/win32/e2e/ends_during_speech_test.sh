# A request to end the program during a phrase acts at once: Ctrl+Break
# (255), Alt+F4 and the window's close request (0) during the help, a
# phrase of 36 seconds, end the program within moments.
source "$(dirname "$0")/lib.sh"
prepare_program with-speech
use_settings
# Wine's sound goes nowhere (no sound card on a test machine); ALSA's null
# device plays it about twice as fast as real time.
mkdir -p "$work/home"
cat >"$work/home/.asoundrc" <<'ASOUNDRC'
pcm.!default {
  type plug
  slave { pcm { type null } format S16_LE rate 22050 channels 1 }
}
ASOUNDRC

# The help's "AJUDA" on the first row: ink past the menu's digit and the
# character typed after it.
help_shown() {
  screenshot help
  [[ $(ink_box help "$(client_area $((3 * cell_w)) "$cell_h" $((2 * cell_w)) 0)" 0,0,0) != "0 0 0 0" ]]
}

# What the screen shows when the help does not come, for the failure's message.
screen_state() {
  screenshot state
  local typed
  typed=$(ink_box state "$(client_area "$cell_w" "$cell_h" "$cell_w" 0)" 0,0,0)
  if menu_shown; then
    [[ "$typed" == "0 0 0 0" ]] && echo "the menu, nothing typed" || echo "the menu, a key typed"
  else
    echo "neither the menu nor the help"
  fi
}

end_during_help() {
  local expected=$1 key=$2 sent waited_ms
  start_at_menu HOME="$work/home"
  # F1 then Enter at the menu asks for the help; keys typed while the menu's
  # digit is still being said wait for it.
  xdotool key F1 Return
  wait_until 20 help_shown || fail "no help on the screen after F1 and Enter ($(screen_state))"
  if [[ "$key" == close ]]; then
    # taskkill posts the close request and returns: the time is counted from
    # there, not from the start of a Wine program, which a busy machine slows.
    wine taskkill /im pinorama.exe >/dev/null 2>&1
    sent=$(date +%s%N)
  else
    sent=$(date +%s%N)
    xdotool key "$key"
  fi
  expect_exit "$expected" 10
  waited_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
  (( waited_ms < 2500 )) || fail "$key: the program ended $waited_ms ms after the request"
  echo "$key: ended after $waited_ms ms"
}

end_during_help 255 ctrl+Break
end_during_help 0 alt+F4
end_during_help 0 close
echo "PASS"
