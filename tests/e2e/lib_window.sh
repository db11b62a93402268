# Steps shared by the tests that look at the window's pixels, size and
# settings; sourced after lib.sh.

# The settings file is looked for in folders of the test's own, so that the
# machine's QUORVA.INI never leaks in. With no argument there is no file;
# otherwise the argument is the file's text, written with CR LF line ends.
use_settings() {
  export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config-system"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
  rm -f "$XDG_CONFIG_HOME/QUORVA.INI"
  if [[ $# -gt 0 ]]; then printf '%s\n' "$1" | sed 's/$/\r/' >"$XDG_CONFIG_HOME/QUORVA.INI"; fi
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

# Number of pixels of exactly the colour C ("r,g,b") in an area of a screenshot.
colour_count() {
  local shot=$1 area=$2 colour=$3
  convert "$work/$shot.png" -crop "$area" +repage -alpha off \
    -fill 'rgb(1,2,3)' +opaque "rgb($colour)" -fill white -opaque "rgb($colour)" \
    -fill black -opaque 'rgb(1,2,3)' -colorspace gray -format '%[fx:round(mean*w*h)]\n' info:
}

# Window geometry as "X Y W H".
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window_id")"
  echo "$X $Y $WIDTH $HEIGHT"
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

# The menu screen, the "1" the menu line waits after: ink in the first cell
# and none past the second (where the caret is) on the 80 x 25 cells of
# CW x CH pixels. Background colour BG "r,g,b". Leaves the screenshot "menu".
menu_shown() {
  local cw=$1 ch=$2 bg=$3
  screenshot menu
  [[ $(ink_box menu "${cw}x${ch}+0+0" "$bg") != "0 0 0 0" &&
     $(ink_box menu "$((78 * cw))x${ch}+$((2 * cw))+0" "$bg") == "0 0 0 0" &&
     $(ink_box menu "$((80 * cw))x$((24 * ch))+0+${ch}" "$bg") == "0 0 0 0" ]]
}

# The menu line shows one character after the "1": ink in the second cell
# taller than the caret, none from the fourth cell on (the caret is in the
# third). Cells of cell_w x cell_h pixels on black; leaves the screenshot SHOT.
one_char_echoed() {
  screenshot "$1"
  local w h x y
  read -r w h x y < <(ink_box "$1" "${cell_w}x${cell_h}+${cell_w}+0" 0,0,0)
  (( h > 2 )) &&
    [[ $(ink_box "$1" "$((77 * cell_w))x${cell_h}+$((3 * cell_w))+0" 0,0,0) == "0 0 0 0" ]]
}

# Types one Braille chord: the keys go down one after the other and come up in
# the same order, with a short pause between the steps as a hand would make.
chord() {
  local key
  for key in "$@"; do xdotool keydown "$key"; sleep 0.03; done
  for key in "$@"; do xdotool keyup "$key"; sleep 0.03; done
}

