# Shared steps of the end-to-end tests; sourced by each *_test.sh.
# Each test gets its own Xvfb on a free display, its own working folder
# and a copy of the program there (so that the speech file beside the build
# is not found unless the test puts one in the folder).
set -euo pipefail

program=${1:?program path}
build_dir=${2:?build folder}
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
make_run_folder

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a free display and exports DISPLAY.
start_display() {
  start_xvfb "$work" "${1:-1280x1024x24}" || fail "Xvfb did not start"
}

# Copies the program into the working folder, optionally with the speech file.
prepare_program() {
  cp "$program" "$work/pinorama"
  if [[ "${1:-}" == with-speech ]]; then cp "$build_dir/ajj.dat" "$work/ajj.dat"; fi
}

# Starts the game in the working folder; extra environment as arguments.
start_game() {
  (cd "$work" && exec env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$@" ./pinorama \
     >"$work/stdout.txt" 2>"$work/stderr.txt") &
  game_pid=$!
}

# Waits for the game's window and puts the pointer on it (no window manager:
# the keyboard goes to the window under the pointer).
window_id=""
wait_for_window() {
  for _ in $(seq 100); do
    window_id=$(xdotool search --name 'pinorama' 2>/dev/null | head -n 1 || true)
    [[ -n "$window_id" ]] && break
    sleep 0.1
  done
  [[ -n "$window_id" ]] || fail "no window appeared"
  xdotool mousemove --window "$window_id" 20 20
  sleep 0.2
}

# Waits for the game to end; its exit code is then in exit_code.
exit_code=""
wait_for_exit() {
  local limit=${1:-30}
  for _ in $(seq $((limit * 10))); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      set +e; wait "$game_pid"; exit_code=$?; set -e
      game_pid=""
      return 0
    fi
    sleep 0.1
  done
  fail "the game did not end within $limit s"
}

# The exit codes the tests expect are those of platform/exit_codes.h:
# 0 normal end, 1 file failure, 2 wrong argument, 3 no window, 255 Ctrl+Break.
expect_exit() {
  local expected=$1 limit=${2:-30}
  wait_for_exit "$limit"
  [[ "$exit_code" == "$expected" ]] || {
    cat "$work/stderr.txt" >&2
    fail "exit code $exit_code, expected $expected"
  }
}

# Colour of one pixel of the window as "r,g,b".
pixel() {
  local x=$1 y=$2
  import -window "$window_id" -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null |
    sed -n '2p' | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

screenshot() { import -window "$window_id" "$work/$1.png"; }

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Asks the window to close as a window manager's close box does
# (WM_DELETE_WINDOW); there is no window manager under Xvfb to do it.
wm_close() { perl "$e2e_dir/wm_close.pl" "$window_id"; }

# Presses each key in turn, waiting DELAY seconds after each, so that the
# game takes them one by one instead of finding a burst in its key queue.
press_paced() {
  local delay=$1 key
  shift
  for key in "$@"; do
    xdotool key "$key"
    sleep "$delay"
  done
}

# 1 when the area WxH+X+Y of a screenshot holds a pure white pixel, else 0.
has_white() {
  convert "$work/$1.png" -crop "$2" +repage -fill black +opaque white \
    -format '%[fx:mean>0?1:0]' info:
}

# Sets cell_w and cell_h, the size in pixels of one character cell.
cell_w="" cell_h=""
measure_cells() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window_id" | grep -E '^(WIDTH|HEIGHT)=')"
  cell_w=$((WIDTH / 80)) cell_h=$((HEIGHT / 25))
  ((cell_w > 0 && cell_h > 0)) || fail "window of ${WIDTH}x${HEIGHT} pixels"
}

source "$e2e_dir/lib_audio.sh"
