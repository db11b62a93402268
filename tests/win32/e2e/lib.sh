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
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  # A key left down in the X server would stay held for the next test.
  xdotool keyup ctrl alt shift Left Return 2>/dev/null || true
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

start_game() {
  (cd "$work" && exec env "$@" wine ./pinorama.exe >"$work/stdout.txt" 2>"$work/stderr.txt") &
  game_pid=$!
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

# Every sound the game makes, captured with ALSA's file plugin (Wine plays
# through ALSA): each converted to the speech file's format (16-bit mono at
# 22050 Hz) and appended to FILE, as fast as the game sends it.  The game
# is started with HOME="$work/home" to use it.
capture_sound_into() {
  local file=$1
  mkdir -p "$work/home"
  cat >"$work/home/.asoundrc" <<ASOUNDRC
pcm.!default {
  type plug
  slave { pcm "capture" format S16_LE rate 22050 channels 1 }
}
pcm.capture {
  type file
  slave.pcm { type null }
  file "|cat >>$file"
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

# Whether CAPTURE starts with the title's spans of the speech file, sample
# for sample, one after the other.  Sets title_bytes, the bytes they take.
title_bytes=0
heard_as_title_spans() {
  local capture=$1 phrase from to bytes
  title_bytes=0
  for phrase in "${title_phrases[@]}"; do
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

