# Shared steps of the end-to-end tests of the window; sourced by each
# *_test.sh.  Each test gets its own Xvfb on a free display, its own working
# folder and a copy of the program there (so that the speech file beside the
# build is not found unless the test puts one in the folder).
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$e2e_dir/lib_common.sh"
build_dir=${2:?build folder}
skip_without Xvfb xdotool import
program_file=pinorama
speech_file=$build_dir/ajj.dat
source "$e2e_dir/lib_x11.sh"

# Starts Xvfb on a free display and exports DISPLAY.
start_display() {
  start_xvfb "$work" "${1:-1280x1024x24}" || fail "Xvfb did not start"
}

# Starts the game in the working folder; extra environment as arguments.
start_game() {
  (cd "$work" && exec env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$@" ./pinorama \
     >"$work/stdout.txt" 2>"$work/stderr.txt") &
  game_pid=$!
}

# No window manager: the keyboard goes to the window under the pointer.
window_found() {
  xdotool mousemove --window "$window_id" 20 20
  sleep 0.2
}

# The window holds the cells alone.
client_area() { echo "${1}x${2}+${3}+${4}"; }

# Colour of one pixel of the window as "r,g,b".
pixel() {
  local x=$1 y=$2
  import -window "$window_id" -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null |
    sed -n '2p' | sed -E 's/.*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# Asks the window to close as a window manager's close box does
# (WM_DELETE_WINDOW); there is no window manager under Xvfb to do it.
wm_close() { perl "$e2e_dir/wm_close.pl" "$window_id"; }

# 1 when the area WxH+X+Y of a screenshot holds a pure white pixel, else 0.
has_white() {
  convert "$work/$1.png" -crop "$2" +repage -fill black +opaque white \
    -format '%[fx:mean>0?1:0]' info:
}

# Sets cell_w and cell_h, the size in pixels of one character cell.
cell_w="" cell_h=""
measure_cells() {
  local w h
  read -r _ _ w h < <(window_geometry)
  cell_w=$((w / 80)) cell_h=$((h / 25))
  ((cell_w > 0 && cell_h > 0)) || fail "window of ${w}x${h} pixels"
}

source "$e2e_dir/lib_audio.sh"
