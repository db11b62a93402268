#!/usr/bin/env bash
# With no display to open a window on, a program started from a terminal
# plays in it by itself; --terminal with no terminal says so in one line
# and exits 3.
source "$(dirname "$0")/lib_terminal.sh"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program
start_shell
t send-keys -l "SDL_AUDIODRIVER=dummy ./pinorama 2>stderr.txt; echo \$? >exit.txt"
keys Enter
wait_for_text '^1$' 10 || fail "the game did not start in the terminal"
keys f Enter
expect_exit 0 10
expect_shell_back

set +e
(cd "$work" && env -u DISPLAY SDL_AUDIODRIVER=dummy ./pinorama --terminal \
   </dev/null >"$work/out.txt" 2>"$work/err.txt")
rc=$?
set -e
[[ $rc == 3 ]] || fail "--terminal without a terminal: exit code $rc, expected 3"
[[ $(wc -l <"$work/err.txt") == 1 ]] && grep -q '^pinorama: cannot open the text terminal it was started from: ' "$work/err.txt" ||
  fail "--terminal without a terminal: $(cat "$work/err.txt")"
echo "PASS"
