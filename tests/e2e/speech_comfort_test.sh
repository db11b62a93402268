#!/usr/bin/env bash
# The [PINORAMA] settings in the real program.  VELOCIDADE=200: the title's
# four phrases are heard in about half the time they take at 100 %.
# INTERROMPER=S: an Enter during the first title phrase cuts it short and
# starts the game at once (without the setting the title takes 6 s).
source "$(dirname "$0")/lib.sh"
start_display
config="$work/config"
mkdir -p "$config"
export XDG_CONFIG_HOME="$config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program with-speech

# The sounding stretches before the exit tones (the last three), as
# "first last changes" lines.
speech_segments() {
  audio_segments "$1" | head -n -3
}

# Plays the title with the settings given and quits: sets title_ms (from
# the first sound to the last before the exit tones) and sound_ms (the
# sounding stretches alone, without the pauses between them).
play_title() {
  local name=$1 settings=$2 first last segment
  printf '%b' "$settings" >"$config/QUORVA.INI"
  start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw"
  wait_for_window
  xdotool key f Return
  expect_exit 0 20
  mapfile -t segments < <(speech_segments "$work/$name.raw")
  (( ${#segments[@]} >= 1 )) || fail "no speech heard at $name speed"
  read -r first _ <<<"${segments[0]}"
  read -r _ last _ <<<"${segments[-1]}"
  title_ms=$(( (last - first) * 1000 / audio_rate ))
  sound_ms=0
  for segment in "${segments[@]}"; do
    read -r first last _ <<<"$segment"
    sound_ms=$(( sound_ms + (last - first) * 1000 / audio_rate ))
  done
}

# ---- VELOCIDADE=200 ----
play_title normal '[PINORAMA]\r\nVELOCIDADE=100\r\n'
normal_sound_ms=$sound_ms normal_title_ms=$title_ms
play_title fast '[PINORAMA]\r\nVELOCIDADE=200\r\n'
echo "title: ${title_ms} ms in all, ${sound_ms} ms of sound at 200 %; ${normal_title_ms} and ${normal_sound_ms} ms at 100 %"
# Both measures halve.  The mixer's own test holds the phrase to 52 % of
# its span; here the changes of phrase (about one device period each, at
# any speed) and the pacing of the disk driver on a busy machine add some
# tens of milliseconds either way.
(( title_ms * 100 <= normal_title_ms * 55 )) ||
  fail "the title lasts $title_ms ms at 200 %, $normal_title_ms ms at 100 %"
(( sound_ms * 100 <= normal_sound_ms * 55 )) ||
  fail "the title sounds for $sound_ms ms at 200 %, $normal_sound_ms ms at 100 %"
(( sound_ms * 100 >= normal_sound_ms * 40 )) || fail "at 200 % the title sounds for only $sound_ms ms"

# ---- INTERROMPER=S ----
printf '[PINORAMA]\r\nINTERROMPER=S\r\n' >"$config/QUORVA.INI"
start_game
wait_for_window
measure_cells
sleep 0.6
sent=$(date +%s%N)
xdotool key Return
# The game's first screens write past the eighth column of the first row,
# which the title (PINORAMA) never does.
started_ms=""
for _ in $(seq 40); do
  screenshot now
  if [[ $(has_white now "$((10 * cell_w))x${cell_h}+$((9 * cell_w))+0") == 1 ]]; then
    started_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
    break
  fi
  sleep 0.05
done
[[ -n "$started_ms" ]] || fail "the game did not start within 2 s of Enter"
# The title alone would have taken 6 s; screenshots take some time too.
echo "the game started ${started_ms} ms after Enter"
(( started_ms <= 1500 )) || fail "the game started $started_ms ms after Enter"
wm_close
expect_exit 0 5
echo "PASS"
