# Shared steps of the Windows program's tests under Wine; sourced by each
# *_test.sh.  The run's Wine prefix (with its virtual desktop) and display
# come from scripts/test_windows.sh through WINEPREFIX and DISPLAY; each test
# plays in a working folder of its own with a copy of the program.  The
# steps every front end shares are in tests/e2e; here is what is Wine's own:
# how the program starts, where its settings and screen are, how its sound
# is captured.
e2e_lib=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../e2e" && pwd)
source "$e2e_lib/lib_common.sh"
speech_file=${2:-}
skip_without wine xdotool import convert
if [[ -z "${WINEPREFIX:-}" || -z "${DISPLAY:-}" || -z "${PINORAMA_WINE_DESKTOP:-}" ]]; then
  echo "SKIP: run through scripts/test_windows.sh (a Wine prefix and a display)"
  exit 77
fi
program_file=pinorama.exe
speech_file_optional=1
# The virtual desktop is one X window; the game's window sits at its top left.
screenshot_window=root
source "$e2e_lib/lib_x11.sh"

keymap_options=""
wine_cleanup() {
  # A key or button left down in the X server would stay held for the next test.
  xdotool keyup ctrl alt shift Left Return f d s j k l space 2>/dev/null || true
  xdotool mouseup 3 2>/dev/null || true
  [[ -n "$keymap_options" ]] && restore_keymap
  rm -f "$WINEPREFIX/drive_c/windows/QUORVA.INI"
  cleanup_run_folder
}
trap wine_cleanup EXIT

# The settings file is where a bare name in the private-profile calls puts it.
settings_place=wine_settings_place
wine_settings_place() { settings_file=$WINEPREFIX/drive_c/windows/QUORVA.INI; }

# Starts the game in the working folder.  Without a speech file there the
# game says once, in a box, that it goes on without speech: answered here
# with Enter, so that the test meets the game as with the file.
start_game() {
  (cd "$work" && exec env "$@" wine ./pinorama.exe >"$work/stdout.txt" 2>"$work/stderr.txt") &
  game_pid=$!
  [[ -f "$work/ajj.dat" ]] || answer_no_speech_box
}

# What a failure leaves on the Wine desktop: whether the game still runs,
# the windows shown (a box, a crash dialog) and the game's last words.
show_failure_desktop() {
  if [[ -n "$game_pid" ]] && kill -0 "$game_pid" 2>/dev/null; then
    echo "the game still runs"
  else
    echo "the game has ended"
  fi
  echo "windows shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null |
    tr '\n' '|')"
  [[ -s "$work/stderr.txt" ]] && echo "standard error: $(tail -n 5 "$work/stderr.txt")"
  return 0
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

# Starts the game and waits for its title screen's menu line.
start_at_menu() {
  start_game "$@"
  wait_for_window
  wait_until 20 measure_client 2>/dev/null || fail "no window on black appeared"
  wait_until 20 menu_shown || fail "the menu screen did not appear"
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

# Sends the game's sound nowhere, for a test that does not listen: Wine's
# sound goes to ALSA's null device, which plays it about twice as fast as
# real time (a test machine has no sound card).  Start the game with
# HOME="$work/home".
discard_sound() {
  mkdir -p "$work/home"
  cat >"$work/home/.asoundrc" <<'ASOUNDRC'
pcm.!default {
  type plug
  slave { pcm { type null } format S16_LE rate 22050 channels 1 }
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

