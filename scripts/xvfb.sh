# Sourced by the measuring scripts and the end-to-end tests.

# make_run_folder: a working folder for one run of the game, $work, inside an
# otherwise empty one (the game also looks for its speech file in the folder
# above its own), removed at exit together with the game ($game_pid) and the
# display ($xvfb_pid) if they are still running.
make_run_folder() {
  run_root=$(mktemp -d)
  work=$run_root/run
  mkdir "$work"
  xvfb_pid=""
  game_pid=""
  trap cleanup_run_folder EXIT
}
cleanup_run_folder() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$run_root"
}

# start_xvfb FOLDER [SIZE [ARGUMENT...]]: starts Xvfb in the background on a
# display no one uses (Xvfb picks it and tells through -displayfd), sets
# xvfb_pid and exports DISPLAY.  FOLDER keeps the display's fifo and log.
# -noreset: the server stays up between one client and the next.  -r: no
# key repeats: a key that xdotool sends down and up is one press however
# long a busy machine keeps xdotool from sending the up (past the X server's
# 660 ms repeat delay, the window under it got a second Enter and more).
# Further arguments go to Xvfb.
start_xvfb() {
  local folder=$1 size=${2:-1280x1024x24} number
  shift $(( $# < 2 ? $# : 2 ))
  mkfifo "$folder/displayfd"
  Xvfb -displayfd 6 -screen 0 "$size" -nolisten tcp -noreset -r "$@" \
    6>"$folder/displayfd" >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r -t 20 number <"$folder/displayfd" || return 1
  export DISPLAY=":$number"
}

# need_tools TOOL...: ends the script when one of them is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
  done
}

# start_window_game: starts $work/pinorama in $work in the background
# (game_pid) with an empty settings folder (the defaults, whatever the user
# has set) and SDL's dummy audio, and waits for its window (window), asking
# the X server over and over so that the moment it appears is not missed.
start_window_game() {
  (cd "$work" && exec env XDG_CONFIG_HOME="$work" XDG_CONFIG_DIRS="$work" \
     SDL_AUDIODRIVER=dummy ./pinorama >"$work/stdout.txt" 2>"$work/stderr.txt") &
  game_pid=$!
  window=""
  for _ in $(seq 2000); do
    window=$(xdotool search --onlyvisible --name pinorama 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && return 0
  done
  echo "no window appeared" >&2
  cat "$work/stderr.txt" >&2
  exit 1
}
