# Sourced by the measuring scripts and the end-to-end tests.
#
# start_xvfb FOLDER [SIZE]: starts Xvfb in the background on a display no one
# uses (Xvfb picks it and tells through -displayfd), sets xvfb_pid and
# exports DISPLAY.  FOLDER keeps the display's fifo and log.  -noreset: the
# server stays up between one client and the next.
start_xvfb() {
  local folder=$1 size=${2:-1280x1024x24} number
  mkfifo "$folder/displayfd"
  Xvfb -displayfd 6 -screen 0 "$size" -nolisten tcp -noreset \
    6>"$folder/displayfd" >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  read -r -t 20 number <"$folder/displayfd" || return 1
  export DISPLAY=":$number"
}
