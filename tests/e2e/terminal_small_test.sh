#!/usr/bin/env bash
# A terminal smaller than 80 x 25 shows one line saying the size needed,
# and the game goes on (played by ear); grown to 80 x 25 it shows the
# screen again, and shrunk again the line.
source "$(dirname "$0")/lib_terminal.sh"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program
start_shell 60 20
start_game
size_line='^Pinorama: aumente o terminal para 80 x 25 \(tem 60 x 20\)\.$'
wait_for_text "$size_line" 10 || fail "no line about the size"
[[ "$(pane | grep -c .)" == 1 ]] || fail "more than the size line"
# The game plays on: a game is started and a throw made.
keys Enter
sleep 0.5
keys Left
sleep 0.5
t resize-window -x 80 -y 25
wait_for_text '^SEGUNDO LANCE$' 10 || fail "no throw screen after growing the terminal"
[[ "$(pane | grep -c .)" == 1 ]] || fail "the size line is left on the screen"
t resize-window -x 70 -y 25
wait_for_text '^Pinorama: aumente o terminal para 80 x 25 \(tem 70 x 25\)\.$' 10 ||
  fail "no size line after shrinking the terminal"
kill -TERM "$(game_process)"
expect_exit 0 10
expect_shell_back
echo "PASS"
