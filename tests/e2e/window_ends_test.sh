#!/usr/bin/env bash
# Every way the window's program ends, from where the player may be when it
# happens.  Closing (Alt+F4, the window manager's close box, SIGTERM as a
# session's end) ends with exit code 0 at once; Ctrl+Break with 255
# (kExitAborted); "f" Enter at the menu with 0 after the three exit tones.
# A phrase being said never holds the end up: the request acts within a
# second.  A speech file whose header claims another rate is named once on
# stderr and nothing of it is played.  Each step waits on what the screen or
# the captured sound shows.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_window.sh"
start_display
use_settings
prepare_program with-speech
mv "$work/ajj.dat" "$work/speech.dat"
capture="$work/sound.raw"

# The same speech file with a header that says 100 Hz.
cp "$work/speech.dat" "$work/speech-100hz.dat"
fmt=$(grep -obUaP 'fmt ' "$work/speech-100hz.dat" | head -n 1 | cut -d: -f1)
[[ -n "$fmt" ]] || fail "no fmt chunk in the speech file"
printf '\x64\x00\x00\x00' |
  dd of="$work/speech-100hz.dat" bs=1 seek=$((fmt + 12)) conv=notrunc status=none

# ---- What is heard ----

heard_nothing() {
  [[ -z "$(audio_segments "$capture" 2>/dev/null)" ]] || fail "$row: sound in a silent game"
}
heard_exit_tones() { expect_exit_tones "$capture"; }
# The speech file's fault: said once, and only the exit tones heard.
heard_rate_named() {
  [[ $(grep -c "speech file" "$work/stderr.txt") == 1 ]] || {
    cat "$work/stderr.txt" >&2
    fail "$row: the speech file's fault is not named exactly once"
  }
  grep -q "100 Hz" "$work/stderr.txt" || fail "$row: the rate is not named: $(cat "$work/stderr.txt")"
  [[ $(audio_segments "$capture" | wc -l) == 3 ]] || fail "$row: sounds besides the exit tones"
  expect_exit_tones "$capture"
}
# The phrase was heard when the request went (the step waited on it).
heard_speech() { :; }

# speech: the speech file in the folder (none, ok, or one of 100 Hz);
# within: the longest the end may take after the request, in ms.
#  speech  where         how         code  within  heard
rows=(
  "none    menu          quit_line   0     20000   exit_tones"
  "none    menu          sigterm     0     5000    nothing"
  "none    menu          ctrl_break  255   5000    nothing"
  "none    menu_typed    alt_f4      0     5000    nothing"
  "none    throw         alt_f4      0     5000    nothing"
  "none    throw         close_box   0     5000    nothing"
  "none    throw         ctrl_break  255   5000    nothing"
  "ok      title_phrase  sigterm     0     1000    speech"
  "ok      title_phrase  close_box   0     1000    speech"
  "ok      help_phrase   alt_f4      0     1000    speech"
  "ok      help_phrase   ctrl_break  255   1000    speech"
  "100hz   menu          quit_line   0     10000   rate_named"
)
for row in "${rows[@]}"; do
  read -r speech where how code within heard <<<"$row"
  row="$how at $where (speech file: $speech)"
  rm -f "$work/ajj.dat" "$capture"
  case $speech in
    ok) cp "$work/speech.dat" "$work/ajj.dat" ;;
    100hz) cp "$work/speech-100hz.dat" "$work/ajj.dat" ;;
  esac
  start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture"
  wait_for_window
  measure_cells
  "at_$where"
  sent=$(date +%s%N)
  "$how"
  wait_for_exit $((within / 1000 + 5))
  ms=$(( ($(date +%s%N) - sent) / 1000000 ))
  [[ "$exit_code" == "$code" ]] || {
    cat "$work/stderr.txt" >&2
    fail "$row: exit code $exit_code, expected $code"
  }
  (( ms <= within )) || fail "$row: the program ended $ms ms after the request"
  "heard_$heard"
  echo "$row: ended with $code after $ms ms"
done
echo "PASS"
