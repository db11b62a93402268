# Ctrl+Break ends with 255, at the menu and during a game; Alt+F4 and the
# window's close request end with 0; the quit message from another program
# with 255.
source "$(dirname "$0")/lib.sh"
prepare_program
use_settings

start_game
wait_for_window
sleep 1
xdotool key ctrl+Break
expect_exit 255 10

start_game
wait_for_window
sleep 1
xdotool key Return
sleep 1
xdotool key ctrl+Break
expect_exit 255 10

start_game
wait_for_window
sleep 1
xdotool key alt+F4
expect_exit 0 10

# What the close box does: the system's close request to the window.
start_game
wait_for_window
sleep 1
xdotool key Return
sleep 1
wine taskkill /im pinorama.exe >/dev/null 2>&1
expect_exit 0 10

# The quit message, posted to the game's thread by another program, ends
# it as Ctrl+Break does.
start_game
wait_for_window
sleep 1
wine "$PINORAMA_POST_QUIT" || fail "no game window to post the quit message to"
expect_exit 255 10
echo "PASS"
