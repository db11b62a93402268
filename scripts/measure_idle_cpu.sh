#!/usr/bin/env bash
# CPU the game uses while it waits at the menu for a key.
#
#   scripts/measure_idle_cpu.sh [--speech FILE] [--seconds N] PROGRAM
#
# Starts PROGRAM (the built game, e.g. build/app/pinorama) under its own
# Xvfb with SDL_AUDIODRIVER=dummy, waits until the menu's "1" is on the
# screen, lets the phrase that goes with it end, then reads the process's
# user + system time from /proc/PID/stat over N seconds (default 10) and
# prints it as a percentage of one core.  The goal is under 0.2 %.
#
# Without --speech the game runs without its speech file (silent, and the
# audio device is never opened); with it, FILE is used as ajj.dat, so the
# title phrases play first and the device stays open, paused, while the
# game waits.
#
# Needs Xvfb, xdotool and ImageMagick's import and convert.
set -euo pipefail

speech=""
seconds=10
while [[ $# -gt 1 ]]; do
  case $1 in
    --speech) speech=$(realpath "$2"); shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) break ;;
  esac
done
program=$(realpath "${1:?usage: $0 [--speech FILE] [--seconds N] PROGRAM}")

# The game looks for ajj.dat in its working folder, beside itself and in the
# folder above: a copy of it in a folder of its own sees only what we give.
source "$(dirname "$0")/xvfb.sh"
need_tools Xvfb xdotool import convert
make_run_folder
cp "$program" "$work/pinorama"
[[ -n "$speech" ]] && cp "$speech" "$work/ajj.dat"
start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 1; }

start_window_game
eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=')"
cell_w=$((WIDTH / 80)) cell_h=$((HEIGHT / 25))

# The menu's last screen holds only "1" in the top left cell: white there,
# none in the rest of the first two rows (where the title's words stood)
# but for the caret in the second cell.
white_in() {
  convert "$work/shot.png" -crop "$1" +repage -fill black +opaque white \
    -format '%[fx:mean>0?1:0]' info:
}
shown=0
for _ in $(seq 600); do
  if import -window "$window" "$work/shot.png" 2>/dev/null &&
     [[ $(white_in "${cell_w}x${cell_h}+0+0") == 1 ]] &&
     [[ $(white_in "$((78 * cell_w))x${cell_h}+$((2 * cell_w))+0") == 0 ]] &&
     [[ $(white_in "$((80 * cell_w))x${cell_h}+0+${cell_h}") == 0 ]]; then
    shown=1
    break
  fi
  sleep 0.1
done
((shown)) || { echo "the menu's 1 did not appear" >&2; exit 1; }
# The phrase for "1" is under a second long.
sleep 2

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
before=$(cpu_ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu_ticks)
end=$(date +%s.%N)
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended while waiting" >&2; exit 1; }

awk -v t=$((after - before)) -v hz="$ticks" -v s="$start" -v e="$end" 'BEGIN {
  busy = t / hz; wall = e - s
  printf "cpu %.3f s over %.2f s: %.3f %% of one core\n", busy, wall, 100 * busy / wall }'
