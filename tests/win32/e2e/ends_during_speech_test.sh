# A request to end the program during a phrase acts at once: Ctrl+Break
# (255), Alt+F4 and the window's close request (0) during the title speech
# end the program long before the speech would have ended.
source "$(dirname "$0")/lib.sh"
prepare_program with-speech
use_settings
# Wine's sound goes nowhere, in real time (no sound card on a test machine).
mkdir -p "$work/home"
cat >"$work/home/.asoundrc" <<'ASOUNDRC'
pcm.!default {
  type plug
  slave { pcm { type null } format S16_LE rate 22050 channels 1 }
}
ASOUNDRC

end_during_title() {
  local expected=$1 key=$2 sent waited_ms
  start_game HOME="$work/home"
  wait_for_window
  sleep 1.5
  sent=$(date +%s%N)
  if [[ "$key" == close ]]; then
    wine taskkill /im pinorama.exe >/dev/null 2>&1
  else
    xdotool key "$key"
  fi
  expect_exit "$expected" 10
  waited_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
  # The title speech lasts over five seconds.
  (( waited_ms < 2500 )) || fail "$key: the program ended $waited_ms ms after the request"
  echo "$key: ended after $waited_ms ms"
}

end_during_title 255 ctrl+Break
end_during_title 0 alt+F4
end_during_title 0 close
echo "PASS"
