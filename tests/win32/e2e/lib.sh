# Shared steps of the Windows program's tests under Wine; sourced by each
# *_test.sh.  The run's Wine prefix (with its virtual desktop) and display
# come from scripts/test_windows.sh through WINEPREFIX and DISPLAY; each test
# plays in a working folder of its own with a copy of the program.
set -euo pipefail

program=${1:?program path}
speech_file=${2:-}
for tool in wine xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
if [[ -z "${WINEPREFIX:-}" || -z "${DISPLAY:-}" || -z "${PINORAMA_WINE_DESKTOP:-}" ]]; then
  echo "SKIP: run through scripts/test_windows.sh (a Wine prefix and a display)"
  exit 77
fi

work=$(mktemp -d)
game_pid=""
keymap_options=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  # A key or button left down in the X server would stay held for the next test.
  xdotool keyup ctrl alt shift Left Return f d s j k l space 2>/dev/null || true
  xdotool mouseup 3 2>/dev/null || true
  [[ -n "$keymap_options" ]] && restore_keymap
  rm -f "$WINEPREFIX/drive_c/windows/QUORVA.INI"
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

prepare_program() {
  cp "$program" "$work/pinorama.exe"
  if [[ "${1:-}" == with-speech ]]; then
    [[ -f "$speech_file" ]] || { echo "SKIP: no speech file from a host build"; exit 77; }
    cp "$speech_file" "$work/ajj.dat"
  fi
}

# The settings file where a bare name in the private-profile calls puts it.
# No argument: no file; otherwise its text, written with CR LF line ends.
use_settings() {
  rm -f "$WINEPREFIX/drive_c/windows/QUORVA.INI"
  if [[ $# -gt 0 ]]; then
    printf '%s\n' "$1" | sed 's/$/\r/' >"$WINEPREFIX/drive_c/windows/QUORVA.INI"
  fi
}

# Starts the game in the working folder.  Without a speech file there the
# game says once, in a box, that it goes on without speech: answered here
# with Enter, so that the test meets the game as with the file.
start_game() {
  (cd "$work" && exec env "$@" wine ./pinorama.exe >"$work/stdout.txt" 2>"$work/stderr.txt") &
  game_pid=$!
  [[ -f "$work/ajj.dat" ]] || answer_no_speech_box
}

no_speech_box_shown() {
  xdotool search --onlyvisible --name '^Fala do jogo$' >/dev/null 2>&1
}

# Waits for that box, then Enter on it (it has the keyboard); then the box
# is gone.
answer_no_speech_box() {
  wait_until 30 no_speech_box_shown || fail "no box saying that the game has no speech"
  xdotool key Return
  for _ in $(seq 100); do
    no_speech_box_shown || return 0
    sleep 0.1
  done
  fail "the box saying that the game has no speech stayed"
}

# Waits for the game's window (an X window of its own inside the desktop).
window_id=""
wait_for_window() {
  window_id=""
  for _ in $(seq 200); do
    window_id=$(xdotool search --name 'pinorama' 2>/dev/null | head -n 1 || true)
    [[ -n "$window_id" ]] && break
    sleep 0.1
  done
  [[ -n "$window_id" ]] || fail "no window appeared"
}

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

expect_exit() {
  local expected=$1 limit=${2:-30}
  wait_for_exit "$limit"
  [[ "$exit_code" == "$expected" ]] || fail "exit code $exit_code, expected $expected"
}

press_paced() {
  local delay=$1 key
  shift
  for key in "$@"; do
    xdotool key "$key"
    sleep "$delay"
  done
}

# A screenshot of the whole virtual desktop; the window sits at its top left.
screenshot() { import -window root "$work/$1.png"; }

# Number of pixels of exactly the colour C ("r,g,b") in an area of a screenshot.
colour_count() {
  local shot=$1 area=$2 colour=$3
  convert "$work/$shot.png" -crop "$area" +repage -alpha off \
    -fill 'rgb(1,2,3)' +opaque "rgb($colour)" -fill white -opaque "rgb($colour)" \
    -fill black -opaque 'rgb(1,2,3)' -colorspace gray -format '%[fx:round(mean*w*h)]\n' info:
}

# The window's place on the screen, frame included, as "X Y W H".
window_geometry() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window_id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X $Y $WIDTH $HEIGHT"
}

# The client area's top left corner in a screenshot, as "X Y": the first
# pixel of the background colour BG ("r,g,b") down the middle of the window
# (below the caption), then along that row from the left (inside the frame).
client_origin() {
  local shot=$1 bg=$2 x y w h top left
  read -r x y w h < <(window_geometry)
  top=$(convert "$work/$shot.png" -crop "1x60+$((x + w / 2))+$y" +repage -depth 8 txt:- |
        awk -v c="($bg)" 'NR > 1 && index($0, c) { split($1, p, /[,:]/); print p[2]; exit }')
  [[ -n "$top" ]] || fail "no background $bg below the caption"
  left=$(convert "$work/$shot.png" -crop "20x1+$x+$((y + top + 60))" +repage -depth 8 txt:- |
         awk -v c="($bg)" 'NR > 1 && index($0, c) { split($1, p, /[,:]/); print p[1]; exit }')
  [[ -n "$left" ]] || fail "no background $bg inside the frame"
  echo "$((x + left)) $((y + top))"
}

# Retries a command (a shell function or program) every 0.1 s until it
# succeeds or LIMIT seconds have passed.
wait_until() {
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Bounding box "W H X Y" of the pixels of an area ("WxH+X+Y") of a screenshot
# whose colour differs from the background BG ("r,g,b"); "0 0 0 0" if none.
ink_box() {
  local shot=$1 area=$2 bg=$3 box
  box=$(convert "$work/$shot.png" -crop "$area" +repage -alpha off \
          -fill 'rgb(1,2,3)' -opaque "rgb($bg)" -fill white +opaque 'rgb(1,2,3)' \
          -fill black -opaque 'rgb(1,2,3)' -format '%@' info: 2>/dev/null)
  if [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ && ${BASH_REMATCH[1]} != 0 ]]; then
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} ${BASH_REMATCH[4]}"
  else
    echo "0 0 0 0"
  fi
}

# The client area of the game's window on the screen, for a game on black:
# client_x, client_y (its top left corner), cell_w and cell_h (one character
# cell of the 80 x 25).  The frame is as wide at the bottom as at the sides.
client_x="" client_y="" cell_w="" cell_h=""
measure_client() {
  screenshot client
  local x y w h border
  read -r x y w h < <(window_geometry)
  read -r client_x client_y < <(client_origin client 0,0,0) || return 1
  border=$((client_x - x))
  cell_w=$(( (w - 2 * border) / 80 )) cell_h=$(( (y + h - border - client_y) / 25 ))
  ((cell_w > 0 && cell_h > 0))
}

# An area "WxH+X+Y" given in the client area's pixels, on the screen.
client_area() { echo "${1}x${2}+$((client_x + $3))+$((client_y + $4))"; }

# The title screen's menu line waiting after its "1", on black: ink in the
# first cell, none past the second (the caret's) on the whole screen.
# Leaves the screenshot "menu".
menu_shown() {
  screenshot menu
  [[ $(ink_box menu "$(client_area "$cell_w" "$cell_h" 0 0)" 0,0,0) != "0 0 0 0" &&
     $(ink_box menu "$(client_area $((78 * cell_w)) "$cell_h" $((2 * cell_w)) 0)" 0,0,0) == "0 0 0 0" &&
     $(ink_box menu "$(client_area $((80 * cell_w)) $((24 * cell_h)) 0 "$cell_h")" 0,0,0) == "0 0 0 0" ]]
}

# Starts the game and waits for its title screen's menu line.
start_at_menu() {
  start_game "$@"
  wait_for_window
  wait_until 20 measure_client 2>/dev/null || fail "no window on black appeared"
  wait_until 20 menu_shown || fail "the menu screen did not appear"
}

# Types one Braille chord: the keys go down one after the other and come up in
# the same order, with a short pause between the steps as a hand would make.
chord() {
  local key
  for key in "$@"; do xdotool keydown "$key"; sleep 0.03; done
  for key in "$@"; do xdotool keyup "$key"; sleep 0.03; done
}

# The X server's keymap takes Ctrl+Alt+F1 ... F12 for switching terminals, so
# no client sees them; Windows has no such keys.  This gives them to the
# program for the rest of the test, as on Windows.
windows_function_keys() {
  command -v setxkbmap >/dev/null || { echo "SKIP: setxkbmap is missing"; exit 77; }
  keymap_options=$(setxkbmap -query | awk '/^options:/ { print $2 }')
  keymap_options=${keymap_options:-none}
  setxkbmap -option srvrkeys:none
}
restore_keymap() {
  setxkbmap -option "" 2>/dev/null || true
  [[ "$keymap_options" == none ]] || setxkbmap -option "$keymap_options" 2>/dev/null || true
}

# Captures every sound the game plays, in the order played, into the file
# CAPTURE: signed 16-bit mono samples at 22050 Hz.  Wine plays through ALSA,
# whose file plugin writes what it is given (faster than real time, so the
# lengths are not the sounds' own).  Start the game with HOME="$work/home".
capture_sound() {
  local capture=$1
  mkdir -p "$work/home"
  cat >"$work/home/.asoundrc" <<ASOUNDRC
pcm.!default {
  type plug
  slave { pcm "capture" format S16_LE rate 22050 channels 1 }
}
pcm.capture {
  type file
  slave.pcm { type null }
  file "|cat >>$capture"
  format "raw"
}
ASOUNDRC
}

# A phrase's span in the speech file, from the phrase table, as "FROM TO".
phrase_span() {
  local source_dir
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
  sed -nE "s/.*Phrase $1\{\"[a-z_0-9]+\", \"([0-9]+)\", \"([0-9]+)\"\}.*/\1 \2/p" \
    "$source_dir/speech/phrases.h"
}

# Waits until FILE holds at least BYTES bytes (at most LIMIT s, default 30).
wait_for_size() {
  local file=$1 bytes=$2 limit=${3:-30}
  for _ in $(seq $((limit * 10))); do
    (( $(stat -c %s "$file" 2>/dev/null || echo 0) >= bytes )) && return 0
    sleep 0.1
  done
  fail "$file has $(stat -c %s "$file" 2>/dev/null || echo 0) bytes after $limit s, expected $bytes"
}

# The phrases the title screen speaks: its three lines, then the menu's digit.
title_phrases=(phrase_title_1 phrase_title_2 phrase_title_3 phrase_digit_1)

# Whether CAPTURE starts with the title's spans of the speech file (its
# first COUNT, all if not given), sample for sample, one after the other.
# Sets title_bytes, the bytes they take.
title_bytes=0
heard_as_title_spans() {
  local capture=$1 count=${2:-${#title_phrases[@]}} phrase from to bytes
  title_bytes=0
  for phrase in "${title_phrases[@]:0:count}"; do
    read -r from to < <(phrase_span "$phrase")
    [[ -n "$from" && -n "$to" ]] || fail "no span for $phrase in the phrase table"
    bytes=$(( 2 * (to - from) ))
    if ! cmp -s -n "$bytes" -i "$((44 + 2 * from)):$title_bytes" "$speech_file" "$capture"; then
      echo "$phrase is not heard as the file's span $from-$to" >&2
      return 1
    fi
    title_bytes=$(( title_bytes + bytes ))
  done
}

