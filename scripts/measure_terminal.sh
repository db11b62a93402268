#!/usr/bin/env bash
# The terminal front end's figures: time from start to the first screen,
# and the CPU it uses while it waits at the menu for a key.
#
#   scripts/measure_terminal.sh [--runs N] [--seconds S] [--speech FILE] PROGRAM
#
# Runs PROGRAM --terminal (the built game, e.g. build/app/pinorama) in a
# pane of 80 x 25 of a private tmux server (LANG=C.UTF-8, tmux-256color,
# SDL_AUDIODRIVER=dummy).  For each of N starts (default 5) it prints when
# the first screen was first seen in the pane, timed from
# just before the program was started (the pane is looked at every few
# milliseconds): the game's screen, with text on it, in place of the
# shell's.  Then it lets the last start wait at the menu and reads the
# process's user + system time from /proc/PID/stat over S seconds (default
# 10), as a percentage of one core.  With --speech, FILE is the game's
# ajj.dat: the title is spoken first and the audio device opened.
set -euo pipefail

runs=5 seconds=10 speech=""
while [[ $# -gt 1 ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --speech) speech=$(realpath "$2"); shift 2 ;;
    *) break ;;
  esac
done
program=$(realpath "${1:?usage: $0 [--runs N] [--seconds S] [--speech FILE] PROGRAM}")
command -v tmux >/dev/null || { echo "tmux is missing" >&2; exit 1; }

source "$(dirname "$0")/xvfb.sh"
make_run_folder
cp "$program" "$work/pinorama"
[[ -n "$speech" ]] && cp "$speech" "$work/ajj.dat"
socket="pinorama-measure-$$"
stop() { tmux -L "$socket" kill-server 2>/dev/null || true; cleanup_run_folder; }
trap stop EXIT
t() { tmux -L "$socket" "$@"; }
t -f /dev/null start-server \; set -g default-terminal tmux-256color \; set -g escape-time 0 \; \
  new-session -d -x 80 -y 25 -c "$work" \
  "env -u DISPLAY LANG=C.UTF-8 XDG_CONFIG_HOME=$work XDG_CONFIG_DIRS=$work PS1='shell\$ ' bash --norc --noprofile"
for _ in $(seq 100); do t capture-pane -p | grep -q 'shell\$' && break; sleep 0.05; done

now_ns() { date +%s%N; }
for run in $(seq "$runs"); do
  t send-keys -l "clear; sh -c 'echo \$\$ >game.pid; exec env SDL_AUDIODRIVER=dummy ./pinorama --terminal'"
  start=$(now_ns)
  t send-keys Enter
  seen=""
  for _ in $(seq 2000); do
    if [[ "$(t display -p '#{alternate_on}')" == 1 ]] && t capture-pane -p | grep -q '[^ ]'; then
      seen=$(now_ns)
      break
    fi
  done
  [[ -n "$seen" ]] || { echo "no first screen" >&2; exit 1; }
  echo "run $run: first screen seen after $(( (seen - start) / 1000000 )) ms"
  if (( run < runs )); then
    for _ in $(seq 200); do t capture-pane -p | grep -q '^1$' && break; sleep 0.05; done
    t send-keys f Enter
    for _ in $(seq 200); do t capture-pane -p | grep -q 'shell\$ *$' && break; sleep 0.05; done
  fi
done

# The last start waits at the menu.
for _ in $(seq 600); do
  [[ "$(t capture-pane -p | sed 's/ *$//' | grep -c .)" == 1 ]] && t capture-pane -p | grep -q '^1$' && break
  sleep 0.1
done
sleep 2
pid=$(cat "$work/game.pid")
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(cpu_ticks)
begin=$(date +%s.%N)
sleep "$seconds"
after=$(cpu_ticks)
end=$(date +%s.%N)
awk -v t=$((after - before)) -v hz="$ticks" -v s="$begin" -v e="$end" 'BEGIN {
  busy = t / hz; wall = e - s
  printf "idle at the menu: cpu %.3f s over %.2f s: %.3f %% of one core\n", busy, wall, 100 * busy / wall }'
t send-keys f Enter
