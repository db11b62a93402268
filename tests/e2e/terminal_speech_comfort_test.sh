#!/usr/bin/env bash
# The [PINORAMA] settings in a terminal: with INTERROMPER=S an Enter typed
# while the title is spoken (6 s of it) cuts it short and the game starts
# at once.
source "$(dirname "$0")/lib_terminal.sh"
config="$work/config"
mkdir -p "$config"
printf '[PINORAMA]\r\nINTERROMPER=S\r\n' >"$config/QUORVA.INI"
prepare_program with-speech
start_shell
start_game "XDG_CONFIG_HOME=$config" "XDG_CONFIG_DIRS=$work/no-config"
wait_for_text '^PINORAMA$' 10 || fail "no title"
sleep 0.3
keys Enter
sent=$(date +%s%N)
wait_for_text '^(COMEÇANDO O JOGO|PRIMEIRA FASE|PRIMEIRO LANCE)$' 5 || fail "Enter did not start the game"
started_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
echo "the game started $started_ms ms after Enter"
(( started_ms < 1500 )) || fail "the title was not cut short: $started_ms ms"
kill -TERM "$(game_process)"
expect_exit 0 5
expect_shell_back
echo "PASS"
