# The [PINORAMA] sound settings in the Windows program, heard through ALSA's
# file plugin (speech_capture_test.sh hears the title at the normal
# settings sample for sample as the speech file's spans):
#   VELOCIDADE=200: the title phrases take half as long as at 100 %;
#   VOLUMEFALA=50, VOLUMESONS=0: every speech sample halved, and the exit
#   tones silent (still played: the capture goes on past the speech);
#   VELOCIDADE=200 with no usable temporary folder: the title is heard as
#   the file's spans at the normal speed, and standard error says why, once.
source "$(dirname "$0")/lib.sh"
prepare_program with-speech

title_samples=0
for phrase in phrase_title_1 phrase_title_2 phrase_title_3; do
  read -r from to < <(phrase_span "$phrase")
  [[ -n "$from" && -n "$to" ]] || fail "no span for $phrase in the phrase table"
  title_samples=$(( title_samples + to - from ))
done

# The title's spans from the speech file, one sample a line.
title_from_file() {
  local phrase from to
  for phrase in phrase_title_1 phrase_title_2 phrase_title_3; do
    read -r from to < <(phrase_span "$phrase")
    od -An -v -t d2 -w2 -j $(( 44 + 2 * from )) -N $(( 2 * (to - from) )) "$speech_file"
  done
}

# Samples of a capture, one a line: from FIRST, COUNT of them (all if not given).
samples() {
  od -An -v -t d2 -w2 -j $(( 2 * $2 )) ${3:+-N $(( 2 * $3 ))} "$1"
}

# Number of samples up to the last one that no exit tone has (the tones'
# square wave reaches the capture as -8192, 0 and 8192 only).
speech_end() {
  samples "$1" 0 | awk '$1 != -8192 && $1 != 0 && $1 != 8192 { last = NR } END { print last + 0 }'
}

# Plays the title with the settings given, waits until BYTES have been heard,
# then quits with f Enter; the capture is $work/NAME.raw.  With a fourth
# argument, the game's temporary folder is that one: Wine's processes take
# TMP from the prefix's registry, not from the Unix environment, so the game
# is started by a command line that sets it.
play_title() {
  local name=$1 settings=$2 bytes=$3 tmp=${4:-}
  use_settings "$settings"
  capture_sound_into "$work/$name.raw"
  : >"$work/$name.raw"
  if [[ -n "$tmp" ]]; then
    (cd "$work" && exec env HOME="$work/home" wine cmd /c "set TMP=$tmp&& set TEMP=$tmp&& pinorama.exe" \
       >"$work/stdout.txt" 2>"$work/stderr.txt") &
    game_pid=$!
  else
    start_game HOME="$work/home"
  fi
  wait_for_window
  wait_for_size "$work/$name.raw" "$bytes"
  press_paced 0.3 f Return
  expect_exit 0 20
  cp "$work/stderr.txt" "$work/$name.stderr"
}

# ---- the normal title, then VELOCIDADE=200 ----
play_title normal "" $(( 2 * title_samples ))
normal_end=$(speech_end "$work/normal.raw")
play_title fast $'[PINORAMA]\nVELOCIDADE=200' $(( title_samples ))
fast_end=$(speech_end "$work/fast.raw")
echo "title speech: $fast_end samples at 200 %, $normal_end at 100 % (spans: $title_samples)"
(( normal_end > title_samples * 9 / 10 && normal_end <= title_samples )) ||
  fail "the normal title's speech ends at sample $normal_end of $title_samples"
(( fast_end * 100 >= normal_end * 45 && fast_end * 100 <= normal_end * 55 )) ||
  fail "at 200 % the title's speech lasts $fast_end samples, $normal_end at 100 %"
# Heard, not silence: the faster speech is as loud as the normal one.
fast_peak=$(samples "$work/fast.raw" 0 "$fast_end" | awk '{ a = $1 < 0 ? -$1 : $1; if (a > m) m = a } END { print m + 0 }')
normal_peak=$(samples "$work/normal.raw" 0 "$normal_end" | awk '{ a = $1 < 0 ? -$1 : $1; if (a > m) m = a } END { print m + 0 }')
(( fast_peak * 10 >= normal_peak * 8 )) || fail "at 200 % the speech peaks at $fast_peak, $normal_peak at 100 %"
grep -q "normal speed" "$work/fast.stderr" && fail "a failure was reported: $(cat "$work/fast.stderr")"

# ---- VOLUMEFALA=50 and VOLUMESONS=0 ----
play_title quiet $'[PINORAMA]\nVOLUMEFALA=50\nVOLUMESONS=0' $(( 2 * title_samples ))
# Each sample of the spans halved, rounded half away from zero.
paste <(title_from_file) <(samples "$work/quiet.raw" 0 "$title_samples") | awk '
  { half = $1 / 2; expected = half < 0 ? -int(-half + 0.5) : int(half + 0.5)
    if ($2 != expected) { print "sample " NR - 1 ": " $2 " heard, " expected " expected"; bad = 1; exit } }
  END { if (NR == 0) { print "no samples"; bad = 1 } exit bad }' || fail "the speech is not heard at half volume"
tones=$(( $(stat -c %s "$work/quiet.raw") / 2 - title_samples ))
(( tones >= 3 * 22050 / 20 )) || fail "only $tones samples after the speech: the exit tones were not played"
loud=$(samples "$work/quiet.raw" "$title_samples" | awk '$1 != 0 { n++ } END { print n + 0 }')
(( loud == 0 )) || fail "$loud samples of the exit tones are not silent"

# ---- VELOCIDADE=200 where no temporary file can be made ----
for place in 'C:\pinorama-no-such-folder' 'C:\windows\win.ini'; do
  play_title fallback $'[PINORAMA]\nVELOCIDADE=200' $(( 2 * title_samples )) "$place"
  heard_as_title_spans "$work/fallback.raw" || fail "with TMP=$place the title is not heard as the file's spans"
  reported=$(grep -c "speech plays at the normal speed and volume" "$work/fallback.stderr" || true)
  (( reported == 1 )) || fail "with TMP=$place the failure was reported $reported times: $(cat "$work/fallback.stderr")"
  echo "TMP=$place: $(grep "normal speed" "$work/fallback.stderr")"
done
echo "PASS"
