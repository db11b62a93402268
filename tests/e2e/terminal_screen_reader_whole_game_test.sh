#!/usr/bin/env bash
# A whole game in a terminal with VOZ=LEITOR, against a fake speech service
# that reports each message's end after 5 ms a character: the game says, in
# pt-BR and each to its end, the phrases its own voice plays in the same
# game (left_game_said.txt, which tests/game checks against the own voice),
# the final score among them as words, and result.txt is saved as with the
# own voice.
source "$(dirname "$0")/lib_terminal.sh"
source "$(dirname "$0")/lib_results.sh"
source "$(dirname "$0")/lib_speech_service.sh"
expected_file="$(dirname "$0")/left_game_said.txt"

config="$work/config"
mkdir -p "$config"
printf '[PINORAMA]\r\nVOZ=LEITOR\r\n' >"$config/QUORVA.INI"
prepare_program with-speech
start_speech_service 5
trap 'kill "$service_pid" 2>/dev/null || true; stop_tmux' EXIT

start_shell
start_game "XDG_CONFIG_HOME=$config" "XDG_CONFIG_DIRS=$work/no-config" \
  "SPEECHD_ADDRESS=unix_socket:$work/ssip.sock"
# A hundred throws to the left, typed a few ahead of what the service has
# been given to say (a throw is said slower than a key is typed, and the key
# queue is short).
wait_for_text '^1$' 10 || fail "no menu"
keys Enter
wait_for_text '^PRIMEIRO LANCE$' 10 || fail "no first throw"
thrown() { grep -c '"text": "Jogou pela esquerda."' "$said" || true; }
for throw in $(seq 100); do
  for _ in $(seq 400); do
    (( $(thrown) >= throw - 6 )) && break
    sleep 0.05
  done
  (( $(thrown) >= throw - 6 )) || fail "the game took $(thrown) throws of $((throw - 1)) typed"
  keys Left
done
wait_for_text '^QUER SALVAR SEUS DADOS\?$' 20 || fail "no question about saving"
save_result_and_end Ana 497

mapfile -t expected <"$expected_file"
wait_said "${#expected[@]}" 5
grep '"ended"' "$said" | python3 -c '
import json, sys
for line in sys.stdin:
    m = json.loads(line)
    print(m["text"], m["language"], m["ended"], sep="\t")
' >"$work/said.tsv"
cut -f1 "$work/said.tsv" >"$work/said.txt"
diff -u "$expected_file" "$work/said.txt" >&2 || fail "the game did not say what its own voice plays"
[[ -z "$(cut -f2- "$work/said.tsv" | grep -vx $'pt-BR\tend')" ]] ||
  fail "a phrase not in pt-BR or not said to its end: $(grep -v $'\tpt-BR\tend$' "$work/said.tsv" | head -3)"
grep -qx 'quatrocentos e noventa e sete pontos' "$work/said.txt" || fail "the final score was not said as words"
[[ ! -s "$work/stderr.txt" ]] || { cat "$work/stderr.txt" >&2; fail "complaints on standard error"; }
expect_shell_back
echo "PASS"
