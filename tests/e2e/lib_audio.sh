# Reading the sound the game made; sourced by lib.sh and lib_terminal.sh.

# Captures of SDL's disk audio driver (SDL_AUDIODRIVER=disk,
# SDL_DISKAUDIOFILE=file) hold the device's raw samples in real time; the
# game asks for 32-bit float, mono, at this rate.
audio_rate=22050

# Prints the sounding stretches of a capture, one a line: first and last
# sample, and the number of sign changes in between (twice the frequency
# times the length, for a tone).  Stretches are parted by at least GAP ms
# (default 5) below -50 dB.
audio_segments() {
  local file=$1 gap_ms=${2:-5}
  od -An -v -t f4 -w4 "$file" | awk -v gap=$((audio_rate * gap_ms / 1000)) '
    { x = $1 + 0; a = x < 0 ? -x : x
      if (a > 0.003) {
        n = NR - 1
        if (first < 0 || n - last > gap) {
          if (first >= 0) print first, last, changes
          first = n; changes = 0; sign = 0
        }
        s = x < 0 ? -1 : 1
        if (sign != 0 && s != sign) changes++
        sign = s; last = n
      } }
    BEGIN { first = -1 }
    END { if (first >= 0) print first, last, changes }'
}

# Checks that the last three stretches of a capture are the exit tones:
# about 100 ms each at 500 Hz.  Sets tones_start, the first tone's start.
tones_start=""
expect_exit_tones() {
  local capture=$1 first last changes freq
  mapfile -t segments < <(audio_segments "$capture")
  (( ${#segments[@]} >= 3 )) || fail "fewer than three sounds in the capture"
  for segment in "${segments[@]: -3}"; do
    read -r first last changes <<<"$segment"
    local ms=$(( (last - first) * 1000 / audio_rate ))
    (( ms >= 40 && ms <= 160 )) || fail "an exit tone lasts $ms ms"
    freq=$(( changes * audio_rate / 2 / (last - first) ))
    (( freq >= 450 && freq <= 550 )) || fail "an exit tone of $freq Hz"
  done
  read -r tones_start _ <<<"${segments[-3]}"
}
