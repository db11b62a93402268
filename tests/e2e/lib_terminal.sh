# Shared steps of the end-to-end tests of the terminal front end; sourced by
# each terminal_*_test.sh.  Each test runs the game in its own tmux server
# (a private socket, no configuration file) in a pane of 80 x 25 with
# LANG=C.UTF-8 and the terminal type tmux-256color, in its own working
# folder with a copy of the program.
source "$(dirname "${BASH_SOURCE[0]}")/lib_common.sh"
build_dir=${2:?build folder}
skip_without tmux
program_file=pinorama
speech_file=$build_dir/ajj.dat
send_key="t send-keys"
game_end_check=exit_file_written

socket="pinorama-e2e-$$-$RANDOM"
stop_tmux() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  cleanup_run_folder
}
trap stop_tmux EXIT

show_failure_pane() {
  if tmux -L "$socket" has-session 2>/dev/null; then
    echo "--- the pane:"
    tmux -L "$socket" capture-pane -p || true
  fi
}

# t ARGS: a tmux command on the test's own server.
t() { tmux -L "$socket" "$@"; }

# start_shell [COLUMNS ROWS]: a shell in a pane of that size (80 x 25),
# in the working folder, with no window system.
start_shell() {
  local columns=${1:-80} rows=${2:-25}
  t -f /dev/null start-server \; set -g default-terminal tmux-256color \; \
    set -g escape-time 0 \; \
    new-session -d -x "$columns" -y "$rows" -c "$work" \
    "env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 PS1='shell\$ ' bash --norc --noprofile"
  wait_for_text 'shell\$' 10 || fail "no shell in the pane"
}

# start_game [VAR=value ...]: the game in the pane's shell, its process id
# in game.pid, its exit code then in exit.txt; standard error in stderr.txt.
start_game() {
  local assignments=("SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}" "$@")
  rm -f "$work/game.pid"
  t send-keys -l "sh -c 'echo \$\$ >game.pid; exec env ${assignments[*]} ./pinorama --terminal' 2>stderr.txt; echo \$? >exit.txt"
  t send-keys Enter
}

# The pane as text (with -e, its colours too).
pane() { t capture-pane -p "$@"; }

# wait_for_text REGEX [SECONDS]: waits until the pane shows it.
wait_for_text() {
  local pattern=$1 limit=${2:-10}
  for _ in $(seq $((limit * 20))); do
    pane | grep -Eq -- "$pattern" && return 0
    sleep 0.05
  done
  return 1
}

# The line of the pane (0 is the top).
pane_line() { pane | sed -n "$(($1 + 1))p"; }

# keys KEY...: tmux key names (Enter, Left, F1, C-M-F11, ...).
keys() { t send-keys "$@"; }

# From the menu, a whole game of a hundred throws to the left, up to the
# question about saving.  A throw takes one 100 ms tone; the phase changes
# take 1.2 s, while a few arrows wait in the queue.
play_left_game() {
  wait_for_text '^1$' 10 || fail "no menu"
  keys Enter
  wait_for_text '^PRIMEIRO LANCE$' 10 || fail "no first throw"
  local left_keys=()
  for _ in $(seq 100); do left_keys+=(Left); done
  press_paced 0.15 "${left_keys[@]}"
  wait_for_text '^QUER SALVAR SEUS DADOS\?$' 20 || fail "no question about saving"
}

# At the question about saving: yes, the name NAME, no second game; the
# game then ends and result.txt holds NAME with SCORE (expect_record, from
# lib_results.sh).
save_result_and_end() {
  local name=$1 score=$2 before after
  keys s
  wait_for_text '^DIGITE SEU NOME$' 10 || fail "no name prompt"
  keys -l "$name"
  wait_for_text "$name" 5 || fail "the typed name is not echoed"
  before=$(date '+%-d//%-m//%Y//,%-H//%-M//')
  keys Enter
  wait_for_text 'QUER JOGAR NOVAMENTE' 10 || fail "no question about another game"
  keys n
  expect_exit 0 15
  after=$(date '+%-d//%-m//%Y//,%-H//%-M//')
  expect_record "$name" "$score" "$before" "$after"
}

# Sets exit_code once the pane's shell has written it.
exit_file_written() {
  [[ -s "$work/exit.txt" ]] || return 1
  exit_code=$(cat "$work/exit.txt")
}

# The game's process id, while it runs.
game_process() { cat "$work/game.pid"; }

# After the game: the shell's prompt is back, on the normal screen, with the
# cursor shown and the keypad in its normal mode.
expect_shell_back() {
  wait_for_text '^shell\$ ?$' 5 || fail "no shell prompt after the game"
  local state
  state=$(t display -p '#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag}')
  [[ "$state" == "0 1 0 0" ]] || fail "the terminal is not given back (alternate cursor keypad: $state)"
  # Typing reaches the shell, echoed as usual.
  keys -l "echo back"
  keys Enter
  wait_for_text '^back$' 5 || fail "the shell does not take typing after the game"
  # In the terminal's own colours.
  [[ "$(pane -e | grep -a 'back$' | tail -n 1)" != *$'\e'* ]] ||
    fail "the shell's text is not in the default colours: $(pane -e | grep -a 'back$' | od -c | head -3)"
}

source "$(dirname "${BASH_SOURCE[0]}")/lib_audio.sh"
