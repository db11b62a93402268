#!/usr/bin/env bash
# Every way the terminal's program ends, from where the player may be when
# it happens, and what the terminal looks like after.
# - A signal that ends the program at once (SIGQUIT, SIGUSR1, SIGUSR2,
#   SIGPIPE, SIGALRM, SIGXCPU, a real-time signal, a crash's SIGSEGV): the
#   shell sees the program killed by that very signal, and has its terminal
#   back as it had it (its modes as `stty -g` reads them, the normal screen,
#   the cursor, the keypad, the title).
# - SIGTERM (a session's end) and a hang-up (the terminal goes away) close
#   the game with exit code 0; Ctrl+Break (SIGINT) ends it with 255, within
#   a second even while a phrase is said.
# - The error box (result.txt cannot be written: it is a folder) is shown as
#   text, sounds the failure's two notes and waits for Enter; exit code 1,
#   and its text on standard error once the terminal is back.
# - "f" Enter at the menu ends with 0 after the three exit tones, also when
#   standard error is a pipe whose reader has gone: the SIGPIPE of the
#   game's own write (a speech file it refuses) ends nothing.
# Each step waits on what the pane or the captured sound shows.
source "$(dirname "$0")/lib_terminal.sh"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program with-speech
mv "$work/ajj.dat" "$work/speech.dat"
capture=$work/sound.raw
start_shell
keys -l "ulimit -c 0; stty -g >modes-before.txt; printf '\\033]2;the shell\\007'; clear"
keys Enter
title_before="the shell"
pane_title_is() { [[ "$(t display -p '#{pane_title}')" == "$1" ]]; }
wait_until 5 pane_title_is "$title_before" || fail "the shell could not set the pane's title"
audio=(SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$capture")

# ---- How the game is started ----

# In the pane's shell.
start_in_shell() { start_game "${audio[@]}"; }
# In a window of its own, whose shell outlives the hang-up.
start_in_own_window() {
  t new-window -n game -c "$work" \
    "bash -c 'trap \"\" HUP; sh -c \"echo \\\$\\\$ >game.pid; exec env ${audio[*]} ./pinorama --terminal\" 2>stderr.txt; echo \$? >exit.txt'"
}
# With standard error a pipe whose reader has gone.
start_with_broken_stderr() {
  keys -l "mkfifo gone; (exec 4<gone) & exec 3>gone; wait; sh -c 'echo \$\$ >game.pid; exec env ${audio[*]} ./pinorama --terminal' 2>&3; echo \$? >exit.txt; exec 3>&-"
  keys Enter
}

# ---- Where the game is when the end comes ----

at_menu() { wait_for_text '^1$' 20 || fail "$row: no menu"; }
at_help_phrase() {
  at_menu
  keys Enter
  wait_for_text '^PRIMEIRO LANCE$' 20 || fail "$row: no first throw"
  keys F1
  wait_for_text '^AJUDA$' 5 || fail "$row: F1 at a throw shows no help"
  wait_until 10 sounding "$capture" || fail "$row: the help is not being said"
}
at_error_box() {
  mkdir "$work/result.txt"
  play_left_game
  keys s
  wait_for_text '^DIGITE SEU NOME$' 5 || fail "$row: no name prompt"
  keys -l Ana
  keys Enter
  wait_for_text '^Application Error$' 10 || fail "$row: no error box"
  pane | grep -Eq '^Exception EInOutError in module pinorama at [0-9A-F]{8}\.$' ||
    fail "$row: the box does not say where"
  pane | grep -q '^File access denied\.$' || fail "$row: the box does not say what failed"
  pane | grep -q '^Tecle Enter\.$' || fail "$row: the box does not say how to go on"
  # The box waits for its key.
  sleep 0.5
  [[ ! -s "$work/exit.txt" ]] || fail "$row: the game ended before Enter"
}

# ---- How it ends ----

enter() { keys Enter; }
quit_line() { keys f Enter; }
hang_up() { t kill-window -t game; }
signal() { kill -s "$1" "$(cat "$work/game.pid")"; }

# ---- What the terminal looks like after, and what was heard ----

after_shell() { expect_shell_back; }
# The shell's view of the terminal: the same modes and title as before.
after_modes() {
  expect_shell_back
  keys -l "clear; stty -g | cmp -s - modes-before.txt && echo modes-kept || echo modes-changed"
  keys Enter
  wait_for_text '^modes-(kept|changed)$' 5 || fail "$row: no answer from stty"
  pane | grep -q "^modes-kept$" || fail "$row: the terminal's modes are not the shell's"
  pane_title_is "$title_before" ||
    fail "$row: the title is '$(t display -p '#{pane_title}')', not '$title_before'"
}
after_box_on_stderr() {
  expect_shell_back
  grep -q '^Application Error: Exception EInOutError' "$work/stderr.txt" ||
    fail "$row: the error is not on standard error"
  rmdir "$work/result.txt"
}
# The pane's shell was not the game's: it is there as it was.
after_own_window_gone() {
  [[ "$(t display -p '#{window_name}')" != game ]] || fail "$row: the game's window is still there"
  wait_for_text '^shell\$ ?$' 5 || fail "$row: the shell's pane is gone"
}

heard_nothing() {
  [[ -z "$(audio_segments "$capture" 2>/dev/null)" ]] || fail "$row: sound in a silent game"
}
heard_exit_tones() { expect_exit_tones "$capture"; }
# The failure's sound last: a high note (330 Hz, 160 ms), then a low one
# (220 Hz, 320 ms).
heard_error_sound() {
  local first last changes expected=("330 160" "220 320") n=0 hz ms
  while read -r first last changes; do
    read -r hz ms <<<"${expected[n]}"
    (( changes * audio_rate / 2 / (last - first) * 10 > hz * 9 &&
       changes * audio_rate / 2 / (last - first) * 10 < hz * 11 &&
       (last - first) * 1000 / audio_rate * 10 > ms * 8 &&
       (last - first) * 1000 / audio_rate * 10 < ms * 12 )) ||
      fail "$row: the last sounds are not the error sound: $(audio_segments "$capture" | tail -n 2 | tr '\n' ' ')"
    n=$((n + 1))
  done < <(audio_segments "$capture" | tail -n 2)
  (( n == 2 )) || fail "$row: no error sound"
}
# The phrase was heard when the end came (the step waited on it).
heard_speech() { :; }

# speech: the speech file in the folder (none, ok, or bad: no wave file);
# code: the exit code, or "sig" for the shell's 128 + the signal's number;
# within: the longest the end may take after the request, in ms.
#  speech  start            where        how          code within after           heard
rows=(
  "none    in_shell         menu         signal:QUIT  sig  5000   modes           nothing"
  "none    in_shell         menu         signal:USR1  sig  5000   modes           nothing"
  "none    in_shell         menu         signal:USR2  sig  5000   modes           nothing"
  "none    in_shell         menu         signal:PIPE  sig  5000   modes           nothing"
  "none    in_shell         menu         signal:ALRM  sig  5000   modes           nothing"
  "none    in_shell         menu         signal:XCPU  sig  5000   modes           nothing"
  "none    in_shell         menu         signal:RTMIN+1 sig 5000  modes           nothing"
  "none    in_shell         menu         signal:SEGV  sig  5000   modes           nothing"
  "none    in_shell         menu         signal:TERM  0    5000   shell           nothing"
  "none    in_own_window    menu         hang_up      0    5000   own_window_gone nothing"
  "none    in_shell         error_box    enter        1    5000   box_on_stderr   error_sound"
  "ok      in_shell         help_phrase  signal:INT   255  1000   shell           speech"
  "bad     with_broken_stderr menu       quit_line    0    20000  shell           exit_tones"
)
for row in "${rows[@]}"; do
  read -r speech start where how code within after heard <<<"$row"
  row="$how at $where (started $start, speech file: $speech)"
  rm -f "$work/ajj.dat" "$work/exit.txt" "$work/game.pid" "$capture"
  case $speech in
    ok) cp "$work/speech.dat" "$work/ajj.dat" ;;
    bad) echo "no wave file" >"$work/ajj.dat" ;;
  esac
  keys -l "clear"
  keys Enter
  wait_for_text '^shell\$ ?$' 5 || fail "$row: no prompt"
  "start_$start"
  "at_$where"
  if [[ "$code" == sig ]]; then code=$((128 + $(kill -l "${how#signal:}"))); fi
  sent=$(date +%s%N)
  if [[ "$how" == signal:* ]]; then signal "${how#signal:}"; else "$how"; fi
  wait_for_exit $((within / 1000 + 5))
  ms=$(( ($(date +%s%N) - sent) / 1000000 ))
  [[ "$exit_code" == "$code" ]] || {
    tail -n 20 "$work/stderr.txt" >&2
    fail "$row: exit code $exit_code, expected $code"
  }
  (( ms <= within )) || fail "$row: the program ended $ms ms after the request"
  "after_$after"
  "heard_$heard"
  echo "$row: ended with $code after $ms ms"
done
echo "PASS"
