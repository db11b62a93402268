#!/usr/bin/env bash
# Under AddressSanitizer, every way the program ends (quit from the menu,
# Alt+F4, Ctrl+Break, closing during a game, and those that cut a phrase
# short) releases what the program itself took: no memory error, and no
# leak whose allocation passes through the program's own code.  The system's libraries keep some state for the life of
# the process (lsan_system.supp); what they load and unload again shows up
# with unknown frames only and is not the program's either.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_window.sh"
if ! grep -q "__asan_init" "$program" 2>/dev/null; then
  echo "SKIP: the program is not built with AddressSanitizer"
  exit 77
fi
start_display
use_settings
prepare_program with-speech
mv "$work/ajj.dat" "$work/speech.dat"
supp="$(cd "$(dirname "$0")" && pwd)/lsan_system.supp"
sanitizers=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
            LSAN_OPTIONS=exitcode=0:print_suppressions=0:suppressions=$supp
            UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1)

check_report() {
  local what=$1
  if grep -q "ERROR: AddressSanitizer\|runtime error:" "$work/stderr.txt"; then
    cat "$work/stderr.txt" >&2
    fail "$what: sanitizer error"
  fi
  # A leak is ours when a frame of its allocation is in the program.
  if awk '/leak of/{block=1} block&&/^$/{block=0} block' "$work/stderr.txt" |
       grep -q "pinorama::\|/pinorama+0x"; then
    cat "$work/stderr.txt" >&2
    fail "$what: a leak in the program's own code"
  fi
}

# where: the place the game is brought to (lib_window.sh), with the speech
# file (phrase: ends that cut the title's first phrase short) or without.
#  where          how         code
rows=(
  "menu          quit_line   0"
  "menu          alt_f4      0"
  "menu          ctrl_break  255"
  "throw         alt_f4      0"
  "title_phrase  sigterm     0"
  "title_phrase  alt_f4      0"
  "title_phrase  ctrl_break  255"
)
capture=$work/sound.raw
for row in "${rows[@]}"; do
  read -r where how code <<<"$row"
  row="$how at $where"
  rm -f "$work/ajj.dat" "$capture"
  [[ "$where" == *_phrase ]] && cp "$work/speech.dat" "$work/ajj.dat"
  start_game "${sanitizers[@]}" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture"
  wait_for_window
  measure_cells
  "at_$where"
  "$how"
  expect_exit "$code" 60
  check_report "$row"
  echo "$row: ended with $code, nothing reported"
done
echo "PASS"
