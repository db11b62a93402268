# Reading the game's screen from the X server, for the front ends that draw
# in an X window (the window, and the Windows program under Wine); sourced
# after lib_common.sh.  The front end gives:
#   client_area W H X Y  an area of the game's cells on the screenshot, as
#                        "WxH+X+Y";
#   screenshot_window    what is shot (default: the game's window);
#   window_found         optional, run once the window is there.

# Waits for the game's window; its id is then in window_id.
window_id=""
wait_for_window() {
  window_id=""
  wait_until 20 find_window || fail "no window appeared"
  if declare -F window_found >/dev/null; then window_found; fi
}
find_window() {
  window_id=$(xdotool search --name 'pinorama' 2>/dev/null | head -n 1 || true)
  [[ -n "$window_id" ]]
}

screenshot() { import -window "${screenshot_window:-$window_id}" "$work/$1.png"; }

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

# The window's place on the screen as "X Y W H".
window_geometry() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$window_id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "$X $Y $WIDTH $HEIGHT"
}

# The title screen's menu line waiting after its "1": ink in the first cell
# and none past the second (where the caret is) on the 80 x 25 cells of
# CW x CH pixels (default cell_w x cell_h), background BG "r,g,b" (default
# black).  Leaves the screenshot "menu".
menu_shown() {
  local cw=${1:-$cell_w} ch=${2:-$cell_h} bg=${3:-0,0,0}
  screenshot menu
  [[ $(ink_box menu "$(client_area "$cw" "$ch" 0 0)" "$bg") != "0 0 0 0" &&
     $(ink_box menu "$(client_area $((78 * cw)) "$ch" $((2 * cw)) 0)" "$bg") == "0 0 0 0" &&
     $(ink_box menu "$(client_area $((80 * cw)) $((24 * ch)) 0 "$ch")" "$bg") == "0 0 0 0" ]]
}

# Types one Braille chord: the keys go down one after the other and come up in
# the same order, with a short pause between the steps as a hand would make.
chord() {
  local key
  for key in "$@"; do xdotool keydown "$key"; sleep 0.03; done
  for key in "$@"; do xdotool keyup "$key"; sleep 0.03; done
}
