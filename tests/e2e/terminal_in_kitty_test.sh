#!/usr/bin/env bash
# In a real kitty under Xvfb (Debian's, with its default settings and
# shortcuts; remote control on, to read its screen): the Braille chord
# keyboard goes on and off by Ctrl+Alt+Shift+F11 and Ctrl+Alt+Shift+F12,
# which kitty and the X server both pass (kitty keeps Ctrl+Shift+F11 for its
# full screen, the X server Ctrl+Alt+F11 for a screen switch).  At the menu
# a chord types its letter; after a whole game "s" is answered and the name
# "ana" typed by chords, which result.txt then holds with the score 497.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_window.sh"
source "$(dirname "$0")/lib_results.sh"
command -v kitty >/dev/null || { echo "SKIP: kitty is missing"; exit 77; }
start_display
prepare_program
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"

socket="unix:$work/kitty.sock"
# kitty's screen as text; a kitty too busy to answer gives nothing this time.
screen_text() { timeout 10 kitty @ --to "$socket" get-text 2>/dev/null || true; }
# wait_for_screen REGEX [SECONDS]: until kitty's screen shows it.
wait_for_screen() {
  local pattern=$1 limit=${2:-10}
  for _ in $(seq $((limit * 10))); do
    screen_text | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  echo "--- kitty's screen:" >&2
  screen_text | sed -e 's/ *$//' | grep -v '^$' >&2 || true
  return 1
}

# The game in a new kitty, at its menu, with the keyboard.  The game starts
# once kitty has its window up and answers, so that kitty is not still busy
# starting when the game asks for the keyboard protocol.
start_in_kitty() {
  rm -f "$work/go" "$work/exit.txt" "$work/kitty.sock"
  (cd "$work" && exec env LANG=C.UTF-8 SDL_AUDIODRIVER=dummy kitty --config NONE \
     -o allow_remote_control=socket-only --listen-on "$socket" \
     -o initial_window_width=100c -o initial_window_height=30c \
     sh -c 'while [ ! -e go ]; do sleep 0.05; done
            ./pinorama --terminal 2>stderr.txt; echo $? >exit.txt' >kitty.log 2>&1) &
  game_pid=$!
  for _ in $(seq 300); do
    [[ -S "$work/kitty.sock" ]] && timeout 10 kitty @ --to "$socket" ls >/dev/null 2>&1 && break
    sleep 0.1
  done
  touch "$work/go"
  wait_for_screen '^1 *$' 30 || fail "no menu in kitty: $(cat "$work/kitty.log")"
  wait_for_window
  xdotool windowfocus "$window_id"
}

# The switch on, and dots 1-2-4: f.
chord_after_switch() {
  xdotool key ctrl+alt+shift+F11
  sleep 0.5
  chord f d j
  wait_for_screen '^1f *$' 5
}

start_in_kitty
if ! chord_after_switch; then
  # The game awaits each answer to its keyboard protocol question at most
  # 400 ms; on a machine too busy for kitty to answer in time, the chords
  # are off (and the switch says so).  Once more, in a new kitty.
  echo "the chord keyboard was off: once more" >&2
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  start_in_kitty
  chord_after_switch || fail "the chord did not type f"
fi
xdotool key BackSpace Return
wait_for_screen '^PRIMEIRO LANCE' 10 || fail "no first throw"
for _ in $(seq 100); do
  xdotool key Left
  sleep 0.15
done
wait_for_screen '^QUER SALVAR SEUS DADOS\?' 30 || fail "no question about saving"
# Dots 2-3-4: s.
chord d s j
wait_for_screen '^DIGITE SEU NOME' 5 || fail "no name prompt"
# a (dot 1), n (dots 1-3-4-5), a.
chord f
chord f s j k
chord f
wait_for_screen 'ana' 5 || fail "the name typed by chords is not echoed"
before=$(date '+%-d//%-m//%Y//,%-H//%-M//')
xdotool key Return
wait_for_screen 'QUER JOGAR NOVAMENTE' 10 || fail "no question about another game"
after=$(date '+%-d//%-m//%Y//,%-H//%-M//')
# Off again: n types n.
xdotool key ctrl+alt+shift+F12
sleep 0.5
xdotool key n
for _ in $(seq 100); do [[ -s "$work/exit.txt" ]] && break; sleep 0.1; done
[[ "$(cat "$work/exit.txt" 2>/dev/null)" == 0 ]] ||
  fail "exit code '$(cat "$work/exit.txt" 2>/dev/null)', expected 0: $(cat "$work/stderr.txt" 2>/dev/null)"
expect_record ana 497 "$before" "$after"
echo "PASS"
