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

# Prints the steady tones of a capture, one a line: frequency in Hz and
# length in ms, in order.  Tones played back to back (with no silence
# between them) come out apart.  Read in 10 ms windows; a run of windows of
# one frequency (within 10%) at least 50 ms long is a tone.
audio_tones() {
  local file=$1
  od -An -v -t f4 -w4 "$file" | awk -v rate="$audio_rate" '
    function window_end() {
      f = (loud > size / 2) ? changes * rate / 2 / size : 0
      if (run_n > 0 && f > 0 && f > run_f * 0.9 && f < run_f * 1.1) {
        run_sum += f; run_n++; run_f = run_sum / run_n
      } else {
        flush(); if (f > 0) { run_sum = f; run_n = 1; run_f = f }
      }
      changes = 0; loud = 0; sign = 0
    }
    function flush() {
      if (run_n * 10 >= 50) printf "%d %d\n", run_f + 0.5, run_n * 10
      run_n = 0; run_sum = 0; run_f = 0
    }
    BEGIN { size = int(rate / 100) }
    { x = $1 + 0; a = x < 0 ? -x : x
      if (a > 0.003) { loud++; s = x < 0 ? -1 : 1; if (sign != 0 && s != sign) changes++; sign = s }
      if (NR % size == 0) window_end() }
    END { window_end(); flush() }'
}

# Prints where a capture holds a sine of HZ at AMPLITUDE (of full scale) or
# more, one a line: start and length in ms, read in 20 ms windows (Goertzel).
# Unlike audio_tones it finds a tone heard over speech.
audio_tone_at() {
  local file=$1 hz=$2 amplitude=$3
  od -An -v -t f4 -w4 "$file" | awk -v rate="$audio_rate" -v hz="$hz" -v min="$amplitude" '
    function window_end() {
      a = 2 * sqrt(s1 * s1 + s2 * s2 - c * s1 * s2) / size
      if (a >= min) { if (run == 0) start = windows; run++ } else flush()
      windows++; s1 = 0; s2 = 0
    }
    function flush() {
      if (run > 0) printf "%d %d\n", start * 20, run * 20
      run = 0
    }
    BEGIN { size = int(rate / 50); c = 2 * cos(2 * 3.14159265358979 * hz / rate) }
    { s = $1 + c * s1 - s2; s2 = s1; s1 = s
      if (NR % size == 0) window_end() }
    END { flush() }'
}

# wait_for_tone FILE HZ AMPLITUDE [SECONDS]: waits until a capture being
# written holds such a tone (see audio_tone_at) and goes on past its end,
# 10 s at most.
wait_for_tone() {
  local file=$1 hz=$2 amplitude=$3 limit=${4:-10} start length written_ms
  for _ in $(seq $((limit * 4))); do
    if [[ -s "$file" ]]; then
      written_ms=$(( $(stat -c %s "$file") / 4 * 1000 / audio_rate ))
      read -r start length < <(audio_tone_at "$file" "$hz" "$amplitude" | head -n 1) || true
      [[ -n "${start:-}" ]] && (( start + length + 40 < written_ms )) && return 0
    fi
    sleep 0.25
  done
  return 1
}

# sounding CAPTURE: the last 50 ms written to a capture being written hold
# sound.
sounding() {
  local capture=$1 n=$((audio_rate / 20)) samples
  [[ -s "$capture" ]] || return 1
  samples=$(( $(stat -c %s "$capture") / 4 ))
  (( samples >= n )) || return 1
  dd if="$capture" bs=4 skip=$((samples - n)) count="$n" status=none |
    od -An -v -t f4 -w4 |
    awk '{ a = $1 < 0 ? -$1 : $1; if (a > 0.003) { loud = 1; exit } } END { exit !loud }'
}
