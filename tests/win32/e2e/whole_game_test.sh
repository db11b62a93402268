# A whole game of 100 left arrows, saved as "Ana": one record in result.txt,
# CR LF line ends.
source "$(dirname "$0")/lib.sh"
prepare_program
use_settings
start_game
wait_for_window
sleep 1
xdotool key Return
sleep 0.5
left_keys=()
for _ in $(seq 100); do left_keys+=(Left); done
press_paced 0.25 "${left_keys[@]}"
sleep 2
press_paced 0.3 s A n a
before=$(date '+%-d//%-m//%Y//,%-H//%-M//')
xdotool key Return
sleep 1
xdotool key n
expect_exit 0 20
after=$(date '+%-d//%-m//%Y//,%-H//%-M//')

[[ -f "$work/result.txt" ]] || fail "no result.txt"
od -c "$work/result.txt" >"$work/result.od"
for stamp in "$before" "$after"; do
  expected=$(printf '%s\r\n%s\r\nAna//497//\r\n' "${stamp%,*}" "${stamp#*,}" | od -c)
  [[ "$(cat "$work/result.od")" == "$expected" ]] && { echo "PASS"; exit 0; }
done
cat "$work/result.od" >&2
fail "result.txt is not the record of $before (or $after) for Ana, 497"
