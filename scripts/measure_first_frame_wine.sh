#!/usr/bin/env bash
# Time from starting the Windows program under Wine to its first painted
# frame.
#
#   scripts/measure_first_frame_wine.sh [--runs N] PINORAMA.EXE
#
# Makes a Wine prefix of its own (with a virtual desktop on a private Xvfb,
# its wineserver kept running as in the tests), then starts the program N
# times (default 5) and prints, for each start, when its window appeared and
# between which two captures of the window it first showed something other
# than black, timed from `wine pinorama.exe`.
set -euo pipefail

runs=5
if [[ ${1:-} == --runs ]]; then runs=$2; shift 2; fi
program=$(realpath "${1:?usage: $0 [--runs N] PINORAMA.EXE}")
for tool in Xvfb xdotool import convert wine; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/wine.sh"
make_run_folder
finish() {
  stop_wine_prefix
  cleanup_run_folder
}
trap finish EXIT
start_xvfb "$work" 1280x1024x24 || { echo "Xvfb did not start" >&2; exit 1; }
start_wine_prefix "$run_root/prefix"
cp "$program" "$work/pinorama.exe"

# The X window holds the frame Wine draws: 4 pixels at the sides, 23 above
# the client area with the caption.
frame_left=4 frame_top=23

now_ms() { echo $(($(date +%s%N) / 1000000)); }

for run in $(seq "$runs"); do
  start=$(now_ms)
  (cd "$work" && exec wine ./pinorama.exe >"$work/stdout.txt" 2>"$work/stderr.txt") &
  game_pid=$!

  window=""
  for _ in $(seq 2000); do
    window=$(xdotool search --onlyvisible --name pinorama 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && break
  done
  [[ -n "$window" ]] || { echo "no window appeared" >&2; exit 1; }
  mapped=$(($(now_ms) - start))

  black=0 painted=""
  for _ in $(seq 500); do
    taken=$(($(now_ms) - start))
    if import -window "$window" "$work/shot.png" 2>/dev/null &&
       [[ $(convert "$work/shot.png" -crop "640x300+$frame_left+$frame_top" -colorspace gray \
              -format '%[fx:maxima>0?1:0]' info:) == 1 ]]; then
      painted=$taken
      break
    fi
    black=$taken
  done
  [[ -n "$painted" ]] || { echo "the window stayed black" >&2; exit 1; }
  echo "run $run: window at $mapped ms; first frame after $black ms, seen at $painted ms"

  xdotool key f
  sleep 0.3
  xdotool key Return
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
done
