# With ajj.dat beside the program, the title speech is heard sample for
# sample as the file's spans, then the three exit tones.  The sound is
# captured with ALSA's file plugin, every sound converted to the speech
# file's format and appended to one capture.
source "$(dirname "$0")/lib.sh"
prepare_program with-speech
use_settings
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)

capture=$work/capture.raw
capture_sound "$capture"

start_game HOME="$work/home"
wait_for_window
sleep 8
xdotool key f
sleep 0.3
xdotool key Return
expect_exit 0 20
[[ -s "$capture" ]] || fail "nothing was heard"

# The title's spans, from the phrase table, one after the other.
header=44
offset=0
for phrase in phrase_title_1 phrase_title_2 phrase_title_3; do
  read -r from to < <(sed -nE "s/.*Phrase $phrase\{\"[a-z_0-9]+\", \"([0-9]+)\", \"([0-9]+)\"\}.*/\1 \2/p" \
                        "$source_dir/speech/phrases.h")
  [[ -n "$from" && -n "$to" ]] || fail "no span for $phrase in the phrase table"
  bytes=$(( 2 * (to - from) ))
  cmp -s -n "$bytes" -i "$((header + 2 * from)):$offset" "$speech_file" "$capture" ||
    fail "$phrase is not heard as the file's span $from-$to"
  offset=$(( offset + bytes ))
done
# Then the digit and the exit tones.
captured=$(stat -c %s "$capture")
(( captured > offset + 3 * 2 * 22050 / 20 )) || fail "no exit tones after the title speech"
echo "PASS"
