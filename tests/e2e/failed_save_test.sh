#!/usr/bin/env bash
# A save that fails is seen and heard, on an X server with no desktop: no
# dialog helper on the PATH, no core fonts for SDL's own box.  With
# result.txt a folder, then a link to /dev/full: after the record is asked
# for, the error sound and a sentence saying why are heard, the box is drawn
# in the game's window, Enter ends the program with exit code 1, stderr has
# the box's text, and the folder and the link are as they were.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_window.sh"
# The server's own fonts only, as a server without font packages has them.
start_xvfb "$work" 1280x1024x24 -fp built-ins || fail "Xvfb did not start"
prepare_program
use_settings
# The dialog helpers SDL would try are not to be found.
mkdir "$work/no-programs"

# SDL's disk audio driver truncates its file whenever the device opens
# again (after a second of silence); a pipe with one reader keeps it all.
capture_pipe="$work/audio.pipe"
mkfifo "$capture_pipe"
capture_pid=""
start_capture() {
  # Read and write, so that the reader never sees an end between two opens.
  cat <>"$capture_pipe" >"$work/$1.raw" &
  capture_pid=$!
}
stop_capture() {
  [[ -n "$capture_pid" ]] || return 0
  kill "$capture_pid" 2>/dev/null || true
  wait "$capture_pid" 2>/dev/null || true
  capture_pid=""
}
# The reader never ends by itself: stop it whichever way the test ends.
trap 'stop_capture; cleanup_run_folder' EXIT

# "QUER SALVAR SEUS DADOS?" and "SIM OU NÃO" on the first two rows, nothing
# below but the caret of the key wait at the start of the third.
save_prompt_shown() {
  screenshot prompt
  [[ $(ink_box prompt "$((3 * cell_w))x${cell_h}+$((20 * cell_w))+0" 0,0,0) != "0 0 0 0" &&
     $(ink_box prompt "$((57 * cell_w))x${cell_h}+$((23 * cell_w))+0" 0,0,0) == "0 0 0 0" &&
     $(ink_box prompt "$((10 * cell_w))x${cell_h}+0+${cell_h}" 0,0,0) != "0 0 0 0" &&
     $(ink_box prompt "$((70 * cell_w))x$((2 * cell_h))+$((10 * cell_w))+${cell_h}" 0,0,0) == "0 0 0 0" &&
     $(ink_box prompt "$((80 * cell_w))x$((22 * cell_h))+0+$((3 * cell_h))" 0,0,0) == "0 0 0 0" ]]
}

# The box: its dark blue caption in the middle rows of the window, and the
# white face of its OK button.
box_shown() {
  screenshot box
  local width=$((80 * cell_w)) height=$((25 * cell_h))
  (( $(colour_count box "${width}x${height}+0+0" 0,0,128) > 20 * cell_w * cell_h )) &&
    (( $(colour_count box "${width}x${height}+0+0" 255,255,255) > cell_w * cell_h ))
}

# Plays a whole game silently (the speech file is not there yet), then
# answers the save prompt with the speech file in place, so that the
# failure is heard.
play_and_save() {
  local name=$1
  rm -f "$work/ajj.dat"
  start_capture "$name"
  start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture_pipe" PATH="$work/no-programs"
  wait_for_window
  measure_cells
  wait_until 20 menu_shown "$cell_w" "$cell_h" 0,0,0 || fail "$name: no menu"
  xdotool key Return
  sleep 0.5
  # A throw to the left takes a 100 ms tone, a change of phase 1.2 s: a
  # few arrows wait in the key queue meanwhile, far from filling it.
  # One xdotool for all of them: a hundred programs started one by one take
  # longer than the game.
  local steps=()
  for _ in $(seq 100); do steps+=(key Left sleep 0.25); done
  xdotool "${steps[@]}"
  # A busy machine makes the game lag behind the keys: wait for the save
  # prompt.  Should a key have been lost, one more arrow does no harm: at the
  # prompt an arrow only asks again.
  local tries=0
  until save_prompt_shown; do
    (( ++tries <= 120 )) || fail "$name: the save prompt did not appear"
    (( tries % 10 == 0 )) && xdotool key Left
    sleep 0.5
  done
  sleep 1
  save_prompt_shown || fail "$name: the save prompt went away"
  cp "$build_dir/ajj.dat" "$work/ajj.dat"
  # Typed while the prompts are spoken: the keys wait in the queue.
  xdotool key s
  xdotool type --delay 100 Ana
  xdotool key Return
  wait_until 40 box_shown || fail "$name: the error box is not in the window"
  # Nothing else opened a box of its own.
  [[ -z $(xdotool search --name 'Application Error' 2>/dev/null || true) ]] ||
    fail "$name: a box outside the game's window"
  cp "$work/box.png" "$work/$name-box.png"
  # The box waits: still there a while later.
  sleep 1
  kill -0 "$game_pid" 2>/dev/null || fail "$name: the program ended without waiting"
  xdotool key Return
  expect_exit 1 10
  stop_capture
  grep -q "^Application Error: Exception EInOutError in module pinorama at [0-9A-F]\{8\}\.$" \
    "$work/stderr.txt" || fail "$name: no box text on stderr"
}

# The error sound in a capture: two notes, about 330 Hz then 220 Hz, one
# right after the other, followed by speech.  Prints the length of the
# speech after it, in ms.
error_sound_then_speech() {
  audio_segments "$work/$1.raw" | awk -v rate="$audio_rate" '
    { first[NR] = $1; last[NR] = $2; hz[NR] = ($2 > $1) ? $3 * rate / 2 / ($2 - $1) : 0 }
    END {
      for (i = 1; i < NR; i++) {
        if (hz[i] > 290 && hz[i] < 370 && hz[i + 1] > 190 && hz[i + 1] < 250 &&
            first[i + 1] - last[i] < rate / 10) {
          if (i + 2 > NR) { print 0; exit }
          print int((last[NR] - first[i + 2]) * 1000 / rate); exit
        }
      }
      print -1
    }'
}

expect_heard() {
  local name=$1 least=$2 most=$3 speech_ms
  speech_ms=$(error_sound_then_speech "$name")
  (( speech_ms >= 0 )) || { audio_segments "$work/$name.raw" >&2; fail "$name: no error sound"; }
  (( speech_ms >= least && speech_ms <= most )) ||
    fail "$name: $speech_ms ms of speech after the error sound, expected $least to $most"
}

# result.txt a folder: "the file ... is not a normal file".
mkdir "$work/result.txt"
touch "$work/result.txt/inside"
play_and_save folder
grep -q '^File access denied\.$' "$work/stderr.txt" || fail "folder: not 'File access denied.'"
expect_heard folder 4000 6000
[[ -d "$work/result.txt" && $(ls "$work/result.txt") == inside ]] || fail "the folder was changed"
rm -r "$work/result.txt"

# result.txt a link to /dev/full: "the disk is full".
ln -s /dev/full "$work/result.txt"
play_and_save disk-full
grep -q '^Disk full\.$' "$work/stderr.txt" || fail "disk full: not 'Disk full.'"
expect_heard disk-full 2300 3600
[[ -L "$work/result.txt" && $(readlink "$work/result.txt") == /dev/full ]] || fail "the link was changed"
if [[ -n "${PINORAMA_E2E_KEEP:-}" ]]; then cp "$work"/*-box.png "$PINORAMA_E2E_KEEP/"; fi
echo "PASS"
