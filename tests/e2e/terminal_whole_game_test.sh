#!/usr/bin/env bash
# A whole game in a terminal, silently (no speech file): Enter at the menu,
# a hundred throws to the left, the result saved under the name "Ana", no
# second game.  result.txt then holds the date, the time and Ana//497//.
source "$(dirname "$0")/lib_terminal.sh"
source "$(dirname "$0")/lib_results.sh"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program
start_shell
start_game
play_left_game
# Windows-1252's Ã in the terminal's UTF-8.
[[ "$(pane_line 1)" == "SIM OU NÃO" ]] || fail "the second line reads '$(pane_line 1)'"
save_result_and_end Ana 497
expect_shell_back
echo "PASS"
