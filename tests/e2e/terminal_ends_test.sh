#!/usr/bin/env bash
# Every other end in a terminal gives it back: the error box (shown as text,
# waiting for Enter; exit code 1, and its text on standard error once the
# terminal is back), a crash (the program dies of its signal) and a
# hang-up (the terminal goes away: the game closes with exit code 0).
# Ctrl+Break (SIGINT) and SIGTERM are in terminal_throw_keys_test and
# terminal_small_test.
source "$(dirname "$0")/lib_terminal.sh"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program
start_shell

# A crash: the terminal is given back before the program dies.
start_game
wait_for_text '^1$' 10 || fail "no menu"
kill -SEGV "$(game_process)"
expect_exit 139 10
expect_shell_back

# The error box: result.txt cannot be written (it is a folder).
t send-keys -l "clear; rm exit.txt"
keys Enter
mkdir "$work/result.txt"
start_game
play_left_game
keys s
wait_for_text '^DIGITE SEU NOME$' 5 || fail "no name prompt"
keys -l Ana
keys Enter
wait_for_text '^Application Error$' 10 || fail "no error box"
pane | grep -Eq '^Exception EInOutError in module pinorama at [0-9A-F]{8}\.$' ||
  fail "the box does not say where"
pane | grep -q '^File access denied\.$' || fail "the box does not say what failed"
pane | grep -q '^Tecle Enter\.$' || fail "the box does not say how to go on"
sleep 0.5
[[ ! -s "$work/exit.txt" ]] || fail "the game ended before Enter"
keys Enter
expect_exit 1 10
expect_shell_back
grep -q '^Application Error: Exception EInOutError' "$work/stderr.txt" ||
  fail "the error is not on standard error"

# A hang-up: the pane is closed under the game.
t new-window -d -n hangup -c "$work" \
  "bash -c 'trap \"\" HUP; env SDL_AUDIODRIVER=dummy ./pinorama --terminal 2>hangup-stderr.txt; echo \$? >hangup-exit.txt'"
for _ in $(seq 100); do
  [[ "$(t capture-pane -p -t hangup 2>/dev/null | head -n 1)" == 1 ]] && break
  sleep 0.05
done
[[ "$(t capture-pane -p -t hangup | head -n 1)" == 1 ]] || fail "no menu in the second window"
t kill-window -t hangup
for _ in $(seq 100); do [[ -s "$work/hangup-exit.txt" ]] && break; sleep 0.05; done
[[ "$(cat "$work/hangup-exit.txt" 2>/dev/null)" == 0 ]] ||
  fail "after a hang-up: exit code '$(cat "$work/hangup-exit.txt" 2>/dev/null)', expected 0"
echo "PASS"
