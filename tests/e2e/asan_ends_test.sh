#!/usr/bin/env bash
# Under AddressSanitizer, every way the program ends (quit from the menu,
# Alt+F4, Ctrl+Break, closing during a game, and those that cut a phrase
# short) releases what the program itself took: no memory error, and no
# leak whose allocation passes through the program's own code.  The system's libraries keep some state for the life of
# the process (lsan_system.supp); what they load and unload again shows up
# with unknown frames only and is not the program's either.
source "$(dirname "$0")/lib.sh"
if ! grep -q "__asan_init" "$program" 2>/dev/null; then
  echo "SKIP: the program is not built with AddressSanitizer"
  exit 77
fi
start_display
prepare_program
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

run_end() {
  local what=$1 expected=$2; shift 2
  start_game "${sanitizers[@]}"
  wait_for_window
  sleep 1
  "$@"
  expect_exit "$expected" 60
  check_report "$what"
}

run_end "quit from the menu" 0 xdotool key f Return
run_end "Alt+F4 at the menu" 0 xdotool key alt+F4
run_end "Ctrl+Break at the menu" 255 xdotool key ctrl+Pause
start_game_and_close() { xdotool key Return; sleep 1; xdotool key alt+F4; }
run_end "closing during a game" 0 start_game_and_close
# With the speech file: ends that cut a phrase short (the first title phrase
# plays for two seconds).
prepare_program with-speech
run_end "SIGTERM during a phrase" 0 eval 'kill -TERM "$game_pid"'
run_end "Alt+F4 during a phrase" 0 xdotool key alt+F4
run_end "Ctrl+Break during a phrase" 255 xdotool key ctrl+Pause
echo "PASS"
