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

# Text on the first row beyond its first cell: the title or the help, not
# the menu's single digit.
# A window not drawn yet counts as showing text.
text_shown() {
  screenshot shot
  local x="" y=""
  read -r x y < <(client_origin shot 0,0,0 2>/dev/null) || true
  [[ -n "$x" && -n "$y" ]] || return 0
  (( $(colour_count shot "200x20+$((x + 20))+$y" 255,255,255) > 0 ))
}

end_during_help() {
  local expected=$1 key=$2 sent waited_ms
  start_game HOME="$work/home"
  wait_for_window
  sleep 0.5
  for _ in $(seq 40); do
    text_shown || break
    sleep 0.25
  done
  text_shown && fail "the menu did not come after the title"
  # Up asks for the help; a key that comes while the menu's digit is still
  # being said waits for it, and a busy machine may be slow to draw.
  xdotool key Up
  if ! wait_until 5 text_shown; then
    echo "no help 5 s after Up: pressing it again"
    xdotool key Up
    wait_until 5 text_shown || fail "no help on the screen"
  fi
  sent=$(date +%s%N)
  if [[ "$key" == close ]]; then
    wine taskkill /im pinorama.exe >/dev/null 2>&1
  else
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
