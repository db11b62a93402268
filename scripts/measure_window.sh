#!/usr/bin/env bash
# The window front end's start-up time and memory, beside an xterm's on the
# same display.
#
#   scripts/measure_window.sh [--runs N] PROGRAM
#
# Starts PROGRAM (the built game, e.g. build/app/pinorama) N times (default
# 5) under its own Xvfb with SDL_AUDIODRIVER=dummy and, for each start,
# prints when the window was mapped and between which two screen captures
# it first showed something other than black: the last all-black capture
# and the first one with text, both timed from the start of the process.
# The bracket is as wide as one capture takes (tens of milliseconds); "after
# 0 ms" means the window showed text from its first capture on.  The CPU
# time the game had used by then is printed too.
#
# Then it prints the resident memory (VmRSS) of one more start at the title
# screen and after a whole game played from the keyboard (Enter, a hundred
# throws to the left, the name "Ana", measured while the game asks whether
# to play again), the graphics libraries mapped into the process, and an
# xterm's resident memory showing 80 x 25 on the same display.  The game
# is silent (no speech file), as in the end-to-end tests.
#
# Needs Xvfb, xdotool and ImageMagick's import and convert; xterm for its
# figure.
set -euo pipefail

runs=5
if [[ ${1:-} == --runs ]]; then runs=$2; shift 2; fi
program=$(realpath "${1:?usage: $0 [--runs N] PROGRAM}")

source "$(dirname "$0")/xvfb.sh"
need_tools Xvfb xdotool import convert
make_run_folder
cp "$program" "$work/pinorama"
start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 1; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# Whether the window shows anything other than black.
painted() {
  import -window "$window" "$work/shot.png" 2>/dev/null &&
    [[ $(convert "$work/shot.png" -colorspace gray -format '%[fx:maxima>0?1:0]' info:) == 1 ]]
}

# CPU time (user and system) the process has had, to 10 ms: on a busy
# machine, what the start costs apart from the wait for a core.
cpu_ms() {
  awk '{ print ($14 + $15) * 10 }' "/proc/$1/stat"
}

resident_mb() {
  awk '/^VmRSS:/ { printf "%.1f MB", $2 / 1024 }' "/proc/$1/status"
}

graphics_libraries() {
  local found
  found=$(grep -oE '/[^ ]*(libGL|libEGL|libGLX|libLLVM|libgallium|_dri)[^ /]*\.so[^ ]*' \
            "/proc/$1/maps" | sort -u | xargs -r -n1 basename | tr '\n' ' ')
  echo "${found:-none}"
}

for run in $(seq "$runs"); do
  start=$(now_ms)
  start_window_game
  mapped=$(($(now_ms) - start))
  black=0 seen=""
  for _ in $(seq 500); do
    taken=$(($(now_ms) - start))
    if painted; then seen=$taken cpu=$(cpu_ms "$game_pid"); break; fi
    black=$taken
  done
  [[ -n "$seen" ]] || { echo "the window stayed black" >&2; exit 1; }
  echo "run $run: window mapped at $mapped ms; first frame after $black ms, seen at $seen ms;" \
    "$cpu ms of CPU by then"
  stop_game
done

start_window_game
for _ in $(seq 500); do painted && break; done
sleep 1  # the title screen settles
echo "title screen: $(resident_mb "$game_pid") resident;" \
  "graphics libraries mapped: $(graphics_libraries "$game_pid")"
xdotool key Return
sleep 0.5
left_keys=()
for _ in $(seq 100); do left_keys+=(Left); done
xdotool key --delay 250 "${left_keys[@]}"
sleep 2
xdotool key --delay 300 s A n a
xdotool key Return
sleep 1
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early" >&2; exit 1; }
echo "after a whole game: $(resident_mb "$game_pid") resident"
xdotool key n
stop_game

if command -v xterm >/dev/null; then
  xterm -geometry 80x25 &
  xterm_pid=$!
  for _ in $(seq 2000); do
    xdotool search --onlyvisible --pid "$xterm_pid" >/dev/null 2>&1 && break
  done
  sleep 1
  echo "xterm showing 80 x 25: $(resident_mb "$xterm_pid") resident"
  kill "$xterm_pid" 2>/dev/null || true
  wait "$xterm_pid" 2>/dev/null || true
else
  echo "xterm: not installed"
fi
