#!/usr/bin/env bash
# A whole game played from the keyboard, silently (no speech file): Enter at
# the menu, a hundred throws to the left, the result saved under the name
# "Ana", no second game.  result.txt then holds the date, the time and
# Ana//497// in three CR LF lines.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_results.sh"
start_display
prepare_program
start_game
wait_for_window
sleep 0.5
xdotool key Return
sleep 0.5
# A throw to the left takes one 100 ms tone; the phase changes take 1.2 s,
# while a few arrows wait in the queue.
left_keys=()
for _ in $(seq 100); do left_keys+=(Left); done
press_paced 0.25 "${left_keys[@]}"
sleep 2
press_paced 0.3 s A n a
before=$(date '+%-d//%-m//%Y//,%-H//%-M//')
xdotool key Return
sleep 1
xdotool key n
expect_exit 0 15
after=$(date '+%-d//%-m//%Y//,%-H//%-M//')

expect_record Ana 497 "$before" "$after"
echo "PASS"
