#!/usr/bin/env bash
# Time from starting the game to its first painted frame.
#
#   scripts/measure_first_frame.sh [--runs N] PROGRAM
#
# Starts PROGRAM (the built game, e.g. build/app/pinorama) N times (default
# 5) under its own Xvfb with SDL_AUDIODRIVER=dummy and, for each start,
# prints when the window was mapped and between which two screen captures
# it first showed something other than black: the last all-black capture
# and the first one with text, both timed from the start of the process.
# The bracket is as wide as one capture takes (tens of milliseconds).
#
# Needs Xvfb, xdotool and ImageMagick's import and convert.
set -euo pipefail

runs=5
if [[ ${1:-} == --runs ]]; then runs=$2; shift 2; fi
program=$(realpath "${1:?usage: $0 [--runs N] PROGRAM}")
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

source "$(dirname "$0")/xvfb.sh"
make_run_folder
cp "$program" "$work/pinorama"
start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 1; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

for run in $(seq "$runs"); do
  start=$(now_ms)
  (cd "$work" && exec env XDG_CONFIG_HOME="$work" XDG_CONFIG_DIRS="$work" \
     SDL_AUDIODRIVER=dummy ./pinorama >"$work/stdout.txt" 2>"$work/stderr.txt") &
  game_pid=$!

  window=""
  for _ in $(seq 2000); do
    window=$(xdotool search --onlyvisible --name pinorama 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && break
  done
  [[ -n "$window" ]] || { echo "no window appeared" >&2; cat "$work/stderr.txt" >&2; exit 1; }
  mapped=$(($(now_ms) - start))

  black=0 painted=""
  for _ in $(seq 500); do
    taken=$(($(now_ms) - start))
    if import -window "$window" "$work/shot.png" 2>/dev/null &&
       [[ $(convert "$work/shot.png" -colorspace gray -format '%[fx:maxima>0?1:0]' info:) == 1 ]]; then
      painted=$taken
      break
    fi
    black=$taken
  done
  [[ -n "$painted" ]] || { echo "the window stayed black" >&2; exit 1; }
  echo "run $run: window mapped at $mapped ms; first frame after $black ms, seen at $painted ms"

  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
done
