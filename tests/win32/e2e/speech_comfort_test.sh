# The [PINORAMA] sound settings in the Windows program, heard through ALSA's
# file plugin (speech_capture_test.sh hears the title at the normal
# settings sample for sample as the speech file's spans):
#   VOLUMESONS=0: the title as the file's spans, and silent exit tones (still
#   played: the capture goes on past the speech);
#   VELOCIDADE=200 (and VOLUMESONS=0): the title phrases take half as long;
#   VOLUMEFALA=50: every speech sample halved;
#   VELOCIDADE=200 with no usable temporary folder: the title is heard as
#   the file's spans at the normal speed, and standard error says why, once.
source "$(dirname "$0")/lib.sh"
prepare_program with-speech

title_samples=0
for phrase in "${title_phrases[@]}"; do
  read -r from to < <(phrase_span "$phrase")
  [[ -n "$from" && -n "$to" ]] || fail "no span for $phrase in the phrase table"
  title_samples=$(( title_samples + to - from ))
done

# The title's spans from the speech file, one sample a line.
title_from_file() {
  local phrase from to
  for phrase in "${title_phrases[@]}"; do
    read -r from to < <(phrase_span "$phrase")
    od -An -v -t d2 -w2 -j $(( 44 + 2 * from )) -N $(( 2 * (to - from) )) "$speech_file"
  done
}

# Samples of a capture, one a line: from FIRST, COUNT of them (all if not given).
samples() {
  od -An -v -t d2 -w2 -j $(( 2 * $2 )) ${3:+-N $(( 2 * $3 ))} "$1"
}

# Number of samples up to the last one that is not silent.
sound_end() {
  samples "$1" 0 | awk '$1 != 0 { last = NR } END { print last + 0 }'
}

peak() {
  samples "$@" | awk '{ a = $1 < 0 ? -$1 : $1; if (a > m) m = a } END { print m + 0 }'
}

# Plays the title with the settings given, waits until BYTES have been heard,
# then quits with f Enter; the capture is $work/NAME.raw.  With a fourth
# argument, the game's temporary folder is that one: Wine's processes take
# TMP from the prefix's registry, not from the Unix environment, so the game
# is started by a command line that sets it.
play_title() {
  local name=$1 settings=$2 bytes=$3 tmp=${4:-}
  use_settings "$settings"
  capture_sound "$work/$name.raw"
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

# ---- VOLUMESONS=0: the normal title, silent tones ----
play_title normal $'[PINORAMA]\nVOLUMESONS=0' $(( 2 * title_samples ))
heard_as_title_spans "$work/normal.raw" || fail "at VOLUMESONS=0 the title is not heard as the file's spans"
tones=$(( $(stat -c %s "$work/normal.raw") / 2 - title_samples ))
(( tones >= 3 * 22050 / 20 )) || fail "only $tones samples after the speech: the exit tones were not played"
loud=$(samples "$work/normal.raw" "$title_samples" | awk '$1 != 0 { n++ } END { print n + 0 }')
(( loud == 0 )) || fail "$loud samples of the exit tones are not silent"
normal_end=$(sound_end "$work/normal.raw")

# ---- VELOCIDADE=200 ----
play_title fast $'[PINORAMA]\nVELOCIDADE=200\nVOLUMESONS=0' $(( title_samples ))
fast_end=$(sound_end "$work/fast.raw")
echo "title speech: $fast_end samples at 200 %, $normal_end at 100 % (spans: $title_samples)"
(( fast_end * 100 >= normal_end * 45 && fast_end * 100 <= normal_end * 55 )) ||
  fail "at 200 % the title's speech lasts $fast_end samples, $normal_end at 100 %"
# Heard, not silence: the faster speech is as loud as the normal one.
fast_peak=$(peak "$work/fast.raw" 0 "$fast_end")
normal_peak=$(peak "$work/normal.raw" 0 "$normal_end")
(( fast_peak * 10 >= normal_peak * 8 )) || fail "at 200 % the speech peaks at $fast_peak, $normal_peak at 100 %"
grep -q "normal speed" "$work/fast.stderr" && fail "a failure was reported: $(cat "$work/fast.stderr")"

# ---- the rendered phrase's file: in the user's temporary folder while it
# plays, gone when the program ends, also by Ctrl+Break during the phrase ----
rendered_files() { find "$WINEPREFIX/drive_c/users" -maxdepth 3 -iname 'pin*.tmp' | wc -l; }
(( $(rendered_files) == 0 )) || fail "rendered speech left behind: $(find "$WINEPREFIX/drive_c/users" -iname 'pin*.tmp')"
use_settings $'[PINORAMA]\nVELOCIDADE=50'
capture_sound "$work/slow.raw"
: >"$work/slow.raw"
start_game HOME="$work/home"
wait_for_window
# The first phrase, 2 s long, takes 4 s at 50 %.
wait_for_size "$work/slow.raw" 20000
(( $(rendered_files) == 1 )) || fail "$(rendered_files) rendered files while a phrase plays"
xdotool key ctrl+Break
expect_exit 255 10
(( $(rendered_files) == 0 )) || fail "Ctrl+Break during a phrase left its rendered file behind"

# ---- VOLUMEFALA=50 ----
play_title quiet $'[PINORAMA]\nVOLUMEFALA=50' $(( 2 * title_samples ))
# Each sample of the spans halved, rounded half away from zero.
paste <(title_from_file) <(samples "$work/quiet.raw" 0 "$title_samples") | awk '
  { half = $1 / 2; expected = half < 0 ? -int(-half + 0.5) : int(half + 0.5)
    if ($2 != expected) { print "sample " NR - 1 ": " $2 " heard, " expected " expected"; bad = 1; exit } }
  END { if (NR == 0) { print "no samples"; bad = 1 } exit bad }' || fail "the speech is not heard at half volume"
echo "VOLUMEFALA=50: peak $(peak "$work/quiet.raw" 0 "$title_samples"), $normal_peak at 100 %"

# ---- VELOCIDADE=200 where no temporary file can be made ----
for place in 'C:\pinorama-no-such-folder' 'C:\windows\win.ini'; do
  play_title fallback $'[PINORAMA]\nVELOCIDADE=200' $(( 2 * title_samples )) "$place"
  heard_as_title_spans "$work/fallback.raw" || fail "with TMP=$place the title is not heard as the file's spans"
  reported=$(grep -c "speech plays at the normal speed and volume" "$work/fallback.stderr" || true)
  (( reported == 1 )) || fail "with TMP=$place the failure was reported $reported times: $(cat "$work/fallback.stderr")"
  echo "TMP=$place: $(grep "normal speed" "$work/fallback.stderr")"
done
echo "PASS"
