# The Braille keyboard's switches as a player hears them: with the mode on
# in QUORVA.INI the start sounds 800 Hz then 1600 Hz (mode 1); the off switch
# sounds 100 Hz; the on switch 800 Hz then 1600 Hz for mode 1, then 800 Hz
# and 400 Hz for mode 2.  Each switch by its Windows key (Ctrl+Alt) and by its other
# binding (Ctrl+Shift).
source "$(dirname "$0")/lib.sh"
prepare_program
use_settings $'[BRAILLE]\nMODO=1'
windows_function_keys
capture=$work/capture.raw
capture_sound "$capture"

# The tones of the capture, one frequency in Hz a line: a square tone is runs
# of samples of one sign, each half a period long; a tone is a stretch of
# runs of one length (the zero samples of a rest or of the rate conversion's
# edges count with the run they end).  Stretches under 1000 samples are
# edges between tones.
tones_heard() {
  od -An -v -td2 -w2 "$capture" | awk '
    function close_tone() {
      if (runs > 0 && samples >= 1000) printf "%d\n", 22050 * runs / (2 * samples) + 0.5
      runs = 0; samples = 0
    }
    {
      s = ($1 > 0) ? 1 : (($1 < 0) ? -1 : 0)
      if (s == 0 || s == sign) { run++; next }
      if (sign != 0) {
        if (runs > 0 && (run > 1.3 * samples / runs || run < 0.7 * samples / runs)) close_tone()
        runs++; samples += run
      }
      sign = s; run = 1
    }
    END { close_tone() }'
}

start_at_menu HOME="$work/home"
for switch in ctrl+alt+F12 ctrl+shift+F11 ctrl+alt+F11 ctrl+shift+F12; do
  xdotool key "$switch"
  sleep 1
done
xdotool key f
sleep 0.3
xdotool key Return
expect_exit 0 20

near() { (( $1 * 100 >= $2 * 95 && $1 * 100 <= $2 * 105 )); }
# Under Wine the system's sound can take longer to start than the 200 ms of
# the 800 Hz tone that opens each "on" (more so on a busy machine), and the
# tone that follows at once stops it unheard: those are left out, and the
# tone that tells the mode (or "off") must be heard.
heard=()
while read -r hz; do near "$hz" 800 || heard+=("$hz"); done < <(tones_heard)
expected=(1600 100 1600 400 100)
for i in "${!expected[@]}"; do
  near "${heard[i]:-0}" "${expected[i]}" ||
    fail "tone $((i + 1)) besides 800 Hz is ${heard[i]:-none} Hz, expected ${expected[i]} Hz (heard: ${heard[*]})"
done
echo "PASS"
