#!/usr/bin/env bash
# The X server ending while the game waits for a key: the program ends at
# once with the no-display code 3 and says so in one line on stderr.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_window.sh"
start_display
prepare_program
use_settings
start_game
wait_for_window
measure_cells
wait_until 20 menu_shown "$cell_w" "$cell_h" 0,0,0 || fail "the menu screen did not appear"
lines_before=$(wc -l <"$work/stderr.txt")

kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
expect_exit 3 10

new_lines=$(tail -n +"$((lines_before + 1))" "$work/stderr.txt")
[[ $(printf '%s\n' "$new_lines" | grep -c .) == 1 ]] || {
  cat "$work/stderr.txt" >&2
  fail "expected one line on stderr for the lost display"
}
grep -q '^pinorama: lost the display' <<<"$new_lines" || fail "stderr says: $new_lines"
echo "PASS"
