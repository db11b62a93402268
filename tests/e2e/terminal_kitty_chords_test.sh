#!/usr/bin/env bash
# In a terminal of the kitty keyboard protocol (a pseudo-terminal played by
# tests/e2e/pty_terminal.cpp, which answers the protocol's query as such a
# terminal does): the Braille chord keyboard works as in the window.
# Ctrl+Alt+F11, each key pressed and released, turns it on with its two
# rising tones; the chord of dots 1-2-4 (a held key repeating meanwhile)
# types f and Enter quits.  Ctrl+Shift+F11 and Ctrl+Shift+F12 switch it as
# in the window, after which f types f.  At the end the terminal has its
# keyboard mode and title back, also after Ctrl+Break (SIGINT), SIGTERM, a
# crash, SIGUSR1 and the error box (which takes the protocol's Enter).  A terminal
# that answers only the device attributes keeps the chords off: the switch
# sounds the "off" tone and f types f.
set -euo pipefail
program=${1:?program path}
build_dir=${2:?build folder}
driver=$(cd "$build_dir" && pwd)/tests/e2e/pty_terminal
[[ -x "$driver" ]] || { echo "SKIP: $driver is missing"; exit 77; }
here=$(dirname "$0")
source "$here/../../scripts/xvfb.sh"
make_run_folder
fail() {
  echo "FAIL: $*" >&2
  if [[ -f "$work/terminal.log" ]]; then
    echo "--- the last the game wrote:" >&2
    tail -c 1500 "$work/terminal.log" | cat -v >&2
    echo >&2
  fi
  exit 1
}
source "$here/lib_audio.sh"
cp "$program" "$work/pinorama"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"

# play [--kitty] [--end REPORT-LINE] SCRIPT-LINE...: the game in the
# terminal, typed to as the lines say, ending as REPORT-LINE says ("exit 0"
# unless told); the terminal's report in report.txt, the sound in sound.raw.
play() {
  local options=() end="exit 0"
  if [[ "$1" == --kitty ]]; then options+=(--kitty); shift; fi
  if [[ "$1" == --end ]]; then end=$2; shift 2; fi
  rm -f "$work/sound.raw"
  (cd "$work" && printf '%s\n' "$@" |
     env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 SDL_AUDIODRIVER=disk \
       SDL_DISKAUDIOFILE=sound.raw "$driver" "${options[@]}" --log terminal.log -- \
       sh -c 'exec ./pinorama --terminal 2>stderr.txt' >report.txt) ||
    fail "the run did not end as typed: $(cat "$work/report.txt")"
  grep -qx "$end" "$work/report.txt" ||
    fail "the game did not end with $end: $(cat "$work/report.txt") $(cat "$work/stderr.txt")"
  # Its keyboard mode and its title back.
  grep -qx 'keyboard-modes 0' "$work/report.txt" || fail "keyboard mode not popped: $(cat "$work/report.txt")"
  grep -qx 'title-stack 0' "$work/report.txt" || fail "title not restored: $(cat "$work/report.txt")"
}

# expect_tones HZ...: the capture's tones of about 200 ms (the switches'
# tones) are these, within 10%, and the three exit tones follow.
expect_tones() {
  mapfile -t tones < <(audio_tones "$work/sound.raw" | awk '$2 >= 150 && $2 <= 250')
  [[ ${#tones[@]} == $# ]] || fail "switch tones heard: ${tones[*]}, wanted $*"
  local i=0 hz ms want
  for want in "$@"; do
    read -r hz ms <<<"${tones[$i]}"
    (( hz * 10 >= want * 9 && hz * 10 <= want * 11 )) ||
      fail "switch tone $((i + 1)) is $hz Hz, not $want Hz (heard: ${tones[*]})"
    i=$((i + 1))
  done
  expect_exit_tones "$work/sound.raw"
}

menu='wait \e[?25h'  # the cursor shown: the menu awaits a key
ctrl_alt_f11=('send \e[57442;5u' 'send \e[57443;7u' 'send \e[23;7~' 'send \e[23;7:3~'
              'send \e[57443;5:3u' 'send \e[57442;1:3u')
ctrl_shift() {  # ctrl_shift F-NUMBER: Ctrl+Shift+F11 (23) or F12 (24)
  printf '%s\n' 'send \e[57442;5u' 'send \e[57441;6u' "send \\e[$1;6~" "send \\e[$1;6:3~" \
    'send \e[57441;5:3u' 'send \e[57442;1:3u'
}
enter=('send \e[13u' 'send \e[13;1:3u')

# Dots 1-2-4 (F D J) together, F repeating while the others go down.
play --kitty "$menu" "${ctrl_alt_f11[@]}" 'sleep 700' \
  'send \e[102;;102u' 'send \e[100;;100u' 'send \e[102;1:2;102u' 'send \e[106;;106u' \
  'send \e[102;1:3u' 'send \e[106;1:3u' 'send \e[100;1:3u' \
  'wait f' "${enter[@]}"
expect_tones 800 1600
grep -q $'\e\\[>27u' "$work/terminal.log" || fail "no key releases asked for"
mapfile -t titles < <(sed -n 's/^title //p' "$work/report.txt")
[[ "${titles[0]:-}" == */pinorama && "${titles[-1]}" == "Programa terminado" ]] ||
  fail "titles: ${titles[*]}"

mapfile -t on_off < <(ctrl_shift 23; echo 'sleep 700'; ctrl_shift 24)
play --kitty "$menu" "${on_off[@]}" 'sleep 500' \
  'send \e[102;;102u' 'send \e[102;1:3u' 'wait f' "${enter[@]}"
expect_tones 800 1600 100

# The other ends: Ctrl+Break (SIGINT), SIGTERM, a crash, a signal that ends it.
play --kitty --end 'exit 255' "$menu" 'signal 2'
play --kitty --end 'exit 0' "$menu" 'signal 15'
play --kitty --end 'signal 11' "$menu" 'signal 11'
play --kitty --end 'signal 10' "$menu" 'signal 10'

# The error box: result.txt cannot be written (it is a folder).  A whole game
# of left throws, each key pressed and released, then the name Ana.
mkdir "$work/result.txt"
press_release() { printf '%s
' "send $1" "send $2"; }
mapfile -t game < <(
  echo "$menu"
  press_release '\e[13u' '\e[13;1:3u'
  echo 'wait LANCE'
  for _ in $(seq 100); do press_release '\e[D' '\e[1;1:3D'; echo 'sleep 150'; done
  echo 'wait DADOS 20'
  press_release '\e[115;;115u' '\e[115;1:3u'
  echo 'wait NOME'
  press_release '\e[57441;2u' '\e[97;2;65u'
  press_release '\e[97;2:3u' '\e[57441;1:3u'
  press_release '\e[110;;110u' '\e[110;1:3u'
  press_release '\e[97;;97u' '\e[97;1:3u'
  press_release '\e[13u' '\e[13;1:3u'
  echo 'wait Tecle'
  echo 'sleep 500'
  press_release '\e[13u' '\e[13;1:3u')
play --kitty --end 'exit 1' "${game[@]}"
grep -q '^Application Error: Exception EInOutError' "$work/stderr.txt" ||
  fail "no error box: $(cat "$work/stderr.txt")"
rmdir "$work/result.txt"

# Without the protocol: the switch's "off" tone, and f is f.
play "$menu" 'send \e[23;7~' 'sleep 500' 'send f' 'wait f' 'send \r'
expect_tones 100
! grep -q $'\e\\[>' "$work/terminal.log" || fail "key releases asked of a terminal without them"
echo "PASS"
