# Every way the Windows program ends, from where the player may be when it
# happens: Ctrl+Break and the quit message from another program end with
# 255; Alt+F4 and the window's close request (what the close box does) with
# 0.  A phrase being said never holds the end up: during the help, a phrase
# of 36 seconds, the request acts within moments.  Each step waits on what
# the screen shows.
source "$(dirname "$0")/lib.sh"
prepare_program with-speech
mv "$work/ajj.dat" "$work/speech.dat"
use_settings
discard_sound

# ---- What the screen shows ----

# The help's "AJUDA" on the first row: ink past the menu's digit and the
# character typed after it.
help_shown() {
  screenshot help
  [[ $(ink_box help "$(client_area $((3 * cell_w)) "$cell_h" $((2 * cell_w)) 0)" 0,0,0) != "0 0 0 0" ]]
}

# "PRIMEIRO LANCE" on the first row: a glyph in its fourteenth cell, nothing
# past the caret after it, nothing below.
throw_prompt_shown() {
  screenshot prompt
  [[ $(ink_box prompt "$(client_area "$cell_w" "$cell_h" $((13 * cell_w)) 0)" 0,0,0) != "0 0 0 0" &&
     $(ink_box prompt "$(client_area $((64 * cell_w)) "$cell_h" $((16 * cell_w)) 0)" 0,0,0) == "0 0 0 0" &&
     $(ink_box prompt "$(client_area $((80 * cell_w)) $((24 * cell_h)) 0 "$cell_h")" 0,0,0) == "0 0 0 0" ]]
}

# What the screen shows when the help does not come, for the failure's message.
screen_state() {
  screenshot state
  local typed
  typed=$(ink_box state "$(client_area "$cell_w" "$cell_h" "$cell_w" 0)" 0,0,0)
  if menu_shown; then
    [[ "$typed" == "0 0 0 0" ]] && echo "the menu, nothing typed" || echo "the menu, a key typed"
  else
    echo "neither the menu nor the help"
  fi
}

# ---- Where the game is when the end comes ----

at_menu() { start_at_menu HOME="$work/home"; }
at_throw() {
  at_menu
  xdotool key Return
  wait_until 20 throw_prompt_shown || fail "$row: the first throw's prompt did not appear"
}
# F1 then Enter at the menu asks for the help; keys typed while the menu's
# digit is still being said wait for it.
at_help_phrase() {
  at_menu
  xdotool key F1 Return
  wait_until 20 help_shown || fail "$row: no help on the screen after F1 and Enter ($(screen_state))"
}

# ---- How it ends ----

ctrl_break() { xdotool key ctrl+Break; }
alt_f4() { xdotool key alt+F4; }
# The system's close request to the window, as the close box makes it;
# taskkill posts it and returns.
close() { wine taskkill /im pinorama.exe >/dev/null 2>&1; }
# The quit message, posted to the game's thread by another program.
post_quit() { wine "$PINORAMA_POST_QUIT" || fail "$row: no game window to post the quit message to"; }

# speech: the speech file in the folder (none: the game says so in a box
# first, answered with Enter); within: the longest the end may take after
# the request, in ms, counted from when the request has gone (a Wine
# program's own start, which a busy machine slows, is not counted).
#  speech  where         how         code  within
rows=(
  "none    menu          ctrl_break  255   10000"
  "none    throw         ctrl_break  255   10000"
  "none    menu          alt_f4      0     10000"
  "none    throw         close       0     10000"
  "none    menu          post_quit   255   10000"
  "ok      help_phrase   ctrl_break  255   2500"
  "ok      help_phrase   alt_f4      0     2500"
  "ok      help_phrase   close       0     2500"
)
for row in "${rows[@]}"; do
  read -r speech where how code within <<<"$row"
  row="$how at $where (speech file: $speech)"
  rm -f "$work/ajj.dat"
  [[ "$speech" == ok ]] && cp "$work/speech.dat" "$work/ajj.dat"
  "at_$where"
  "$how"
  sent=$(date +%s%N)
  wait_for_exit $((within / 1000 + 5))
  ms=$(( ($(date +%s%N) - sent) / 1000000 ))
  [[ "$exit_code" == "$code" ]] || fail "$row: exit code $exit_code, expected $code"
  (( ms <= within )) || fail "$row: the program ended $ms ms after the request"
  echo "$row: ended with $code after $ms ms"
done
echo "PASS"
