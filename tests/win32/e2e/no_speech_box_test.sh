# A speech file that is missing, is no wave file at all or is a wave of
# another format: the game says so once in a box (what a screen reader
# reads), names the reason on standard error, and is then played silent.
source "$(dirname "$0")/lib.sh"
prepare_program
use_settings

# A canonical PCM wave header: CHANNELS RATE BITS DATA_BYTES.
wave_header() {
  perl -e 'my ($c, $r, $b, $n) = @ARGV;
           print pack("a4Va4a4VvvVVvva4V", "RIFF", 36 + $n, "WAVE", "fmt ", 16, 1, $c, $r,
                      $r * $c * $b / 8, $c * $b / 8, $b, "data", $n)' "$@"
}

for case in missing random 8-bit-stereo; do
  rm -f "$work/ajj.dat"
  case $case in
    random) head -c 1048576 /dev/urandom >"$work/ajj.dat" ;;
    8-bit-stereo) { wave_header 2 44100 8 88200; head -c 88200 /dev/urandom; } >"$work/ajj.dat" ;;
  esac
  start_game
  [[ -f "$work/ajj.dat" ]] && answer_no_speech_box
  wait_for_window
  wait_until 20 measure_client 2>/dev/null || fail "$case: no window on black appeared"
  # The title's phrases are silent now: the menu comes at once, with no
  # second box on the way.
  wait_until 20 menu_shown || fail "$case: the menu screen did not appear"
  no_speech_box_shown && fail "$case: the box came twice"
  xdotool key f Return
  expect_exit 0 20
  [[ $(grep -c "speech file" "$work/stderr.txt") == 1 ]] ||
    fail "$case: the reason is not named once on standard error: $(cat "$work/stderr.txt")"
  echo "$case: $(grep "speech file" "$work/stderr.txt")"
done
echo "PASS"
