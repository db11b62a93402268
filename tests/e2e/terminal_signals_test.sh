#!/usr/bin/env bash
# The signals that end the program at once (SIGQUIT, SIGUSR1, SIGUSR2,
# SIGPIPE, SIGALRM, SIGXCPU, a real-time signal): the terminal is given back
# as the shell had it (its modes as `stty -g` reads them, the normal screen,
# the cursor, the keypad, the title) and the shell sees the program killed
# by that very signal.  A SIGPIPE that the game's own write raises (standard
# error a pipe whose reader has gone) ends nothing: the game plays on.
source "$(dirname "$0")/lib_terminal.sh"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program
start_shell
keys -l "ulimit -c 0; stty -g >modes-before.txt; printf '\\033]2;the shell\\007'; clear"
keys Enter
wait_for_text '^shell\$ ?$' 5 || fail "no prompt"
title_before=$(t display -p '#{pane_title}')

# The shell's view of the terminal now: the same modes and title as before.
expect_modes_back() {
  keys -l "clear; stty -g | cmp -s - modes-before.txt && echo modes-kept || echo modes-changed"
  keys Enter
  wait_for_text '^modes-(kept|changed)$' 5 || fail "no answer from stty"
  pane | grep -q "^modes-kept$" || fail "$1: the terminal's modes are not the shell's"
  local title
  title=$(t display -p '#{pane_title}')
  [[ "$title" == "$title_before" ]] || fail "$1: the title is '$title', not '$title_before'"
}

for name in QUIT USR1 USR2 PIPE ALRM XCPU RTMIN+1; do
  number=$(kill -l "$name")
  rm -f "$work/exit.txt"
  keys -l "clear"
  keys Enter
  start_game
  wait_for_text '^1$' 10 || fail "SIG$name: no menu"
  kill -s "$name" "$(game_process)"
  expect_exit $((128 + number)) 10
  expect_shell_back
  expect_modes_back "SIG$name"
done

# Standard error a pipe with no reader, and the game writing there (a speech
# file it refuses): the write fails, the game goes on and quits as asked.
echo "no wave file" >"$work/ajj.dat"
rm -f "$work/exit.txt"
keys -l "clear; mkfifo gone; (exec 4<gone) & exec 3>gone; wait; sh -c 'echo \$\$ >game.pid; exec env SDL_AUDIODRIVER=dummy ./pinorama --terminal' 2>&3; echo \$? >exit.txt; exec 3>&-"
keys Enter
wait_for_text '^1$' 10 || fail "no menu with standard error a broken pipe"
keys f Enter
expect_exit 0 10
expect_shell_back
echo "PASS"
