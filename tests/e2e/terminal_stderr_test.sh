#!/usr/bin/env bash
# While the game's screen is up nothing but the game writes to the terminal:
# what goes to standard error meanwhile (ALSA's lines when it finds no sound
# card, the game's own line about a speech file it refuses) is kept aside
# and shown once the terminal is given back, each line once: after the
# player's end and after a signal's.
source "$(dirname "$0")/lib_terminal.sh"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program with-speech
start_shell

# run_with_stderr_on_the_terminal: the game with its standard error on the
# pane, sound through ALSA and a card that is not there.
run_with_stderr_on_the_terminal() {
  rm -f "$work/exit.txt"
  keys -l "clear; sh -c 'echo \$\$ >game.pid; exec env SDL_AUDIODRIVER=alsa ALSA_CARD=99 ./pinorama --terminal'; echo \$? >exit.txt"
  keys Enter
  wait_for_text '^1$' 10 || fail "no menu"
}

# expect_once TEXT: the pane shows a line with TEXT exactly once.
expect_once() {
  local count
  count=$(pane -J | grep -cF -- "$1" || true)
  [[ "$count" == 1 ]] || fail "'$1' is on the pane $count times, not once"
}

# ALSA's lines, at the first phrase: not on the game's screen, and after it.
run_with_stderr_on_the_terminal
sleep 1
! pane | grep -q 'ALSA' || fail "ALSA's lines are on the game's screen"
keys f Enter
expect_exit 0 10
expect_shell_back
expect_once "ALSA lib pcm.c"

# The game's own line, and the end by a signal.
echo "no wave file" >"$work/ajj.dat"
run_with_stderr_on_the_terminal
! pane | grep -q 'pinorama:' || fail "the game's line is on its screen"
kill -QUIT "$(game_process)"
expect_exit 131 10
expect_shell_back
expect_once "pinorama: the speech file ajj.dat is not a PCM wave file"
echo "PASS"
