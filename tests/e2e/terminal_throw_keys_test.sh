#!/usr/bin/env bash
# Keys at a throw in a terminal, with speech: F12 shows and speaks the
# score (0), and the throw is asked again; F1 shows and speaks the help, and
# SIGINT (Ctrl+Break) cuts it short.  At the menu a wrong choice shows
# "OPÇÃO INVÁLIDA" (Windows-1252 letters in UTF-8).
source "$(dirname "$0")/lib_terminal.sh"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program with-speech
start_shell
start_game

# The cursor after the prompt: the game waits for a key.
waiting_at() {
  local x=$1 y=$2
  for _ in $(seq 400); do
    [[ "$(t display -p '#{cursor_x},#{cursor_y} #{cursor_flag}')" == "$x,$y 1" ]] && return 0
    sleep 0.05
  done
  return 1
}

wait_for_text '^1$' 20 && waiting_at 1 0 || fail "no menu"
keys x Enter
wait_for_text '^OPÇÃO INVÁLIDA$' 5 || fail "no invalid-option screen"
waiting_at 1 0 || fail "no menu after the invalid option"
keys Enter
wait_for_text '^PRIMEIRO LANCE$' 20 && waiting_at 14 0 || fail "no first throw"

# No pins yet: "PONTOS", then the digit 0 while it is spoken.
keys F12
wait_for_text '^0$' 5 || fail "F12 at a throw shows no score"
wait_for_text '^PRIMEIRO LANCE$' 30 && waiting_at 14 0 || fail "the throw is not asked again after the score"

keys Left
wait_for_text '^SEGUNDO LANCE$' 30 && waiting_at 13 0 || fail "no second throw after a throw to the left"

# The help is long: Ctrl+Break (SIGINT) while it is spoken ends the game at
# once, with the terminal given back.
keys F1
wait_for_text '^AJUDA$' 5 || fail "F1 at a throw shows no help"
sleep 0.5
kill -INT "$(game_process)"
expect_exit 255 2
expect_shell_back
echo "PASS"
