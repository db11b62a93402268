#!/usr/bin/env bash
# QUORVA.INI's colours in a terminal: CORFUNDO 1 with CORLETRA 14 is bright
# yellow text on blue; TABCORES mapping 1 to 4 makes that background red;
# with no settings file, bright white on black.  The terminal's own colour
# numbers are read back from the pane with capture-pane -e.
source "$(dirname "$0")/lib_terminal.sh"
prepare_program
start_shell


# check_colours FG BG: the whole screen, the menu's "1" and the blank rest,
# is drawn in the terminal's colours FG on BG (SGR numbers as tmux reports
# them): they are set once, before the 1, and never changed.
check_colours() {
  start_game "XDG_CONFIG_HOME=$XDG_CONFIG_HOME" "XDG_CONFIG_DIRS=$XDG_CONFIG_DIRS"
  wait_for_text '^1$' 10 || fail "no menu"
  local screen expected=$'\e['"$1"$'m\e['"$2"'m1'
  screen=$(pane -e)
  [[ "$screen" == "$expected"* ]] ||
    fail "the screen starts with $(printf %q "${screen:0:20}"), expected $(printf %q "$expected")"
  [[ "${screen#"$expected"}" != *$'\e'* ]] || fail "other colours on the screen: $(printf %q "$screen")"
  keys f Enter
  expect_exit 0 20
  wait_for_text '^shell\$ ?$' 5 || fail "no shell after the game"
  t send-keys -l "clear"
  keys Enter
  sleep 0.3
}

use_settings $'[VIDEO]\nCORFUNDO=1\nCORLETRA=14'
check_colours 93 44
use_settings $'[VIDEO]\nCORFUNDO=1\nCORLETRA=14\nTABCORES=0,4'
check_colours 93 41
use_settings
check_colours 97 40
echo "PASS"
