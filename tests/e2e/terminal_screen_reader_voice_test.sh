#!/usr/bin/env bash
# VOZ=LEITOR in a terminal: the phrases go as text to a speech service (a
# fake one on a private socket, which reports each message's end after
# 200 ms a character) instead of the speech file: said in pt-BR by the
# client "pinorama" at priority message, waited for, cut by a key under
# INTERROMPER=S, and cut at once by SIGTERM; where the service never
# reports an end, the wait is bounded; when it goes away, or never
# answers, the own voice takes over.  With no service at its address, the game's own voice is
# heard and one line on standard error says why.
source "$(dirname "$0")/lib_terminal.sh"
source "$(dirname "$0")/lib_speech_service.sh"

# The fake against Debian's own client: spd-say -w returns once the fake
# has reported the end (200 ms a character), and the fake heard its text.
if command -v spd-say >/dev/null; then
  python3 "$fake_server" "$work/check.sock" "$work/check.jsonl" 200 &
  check_pid=$!
  for _ in $(seq 100); do [[ -S "$work/check.sock" ]] && break; sleep 0.05; done
  sent=$(date +%s%N)
  SPEECHD_ADDRESS="unix_socket:$work/check.sock" timeout 10 spd-say -w -l pt-BR "Boa sorte!" ||
    fail "spd-say failed against the fake service"
  waited_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
  kill "$check_pid"
  grep -q '"text": "Boa sorte!".*"ended": "end"' "$work/check.jsonl" ||
    fail "the fake did not hear spd-say: $(cat "$work/check.jsonl")"
  (( waited_ms >= 2000 )) || fail "spd-say -w returned after $waited_ms ms, before the end"
  echo "spd-say -w against the fake: said and waited for ($waited_ms ms)"
fi

config="$work/config"
mkdir -p "$config"
printf '[PINORAMA]\r\nVOZ=LEITOR\r\nINTERROMPER=S\r\n' >"$config/QUORVA.INI"
prepare_program with-speech
start_speech_service 200
trap 'kill "$service_pid" 2>/dev/null || true; stop_tmux' EXIT

# The longest sound of a capture in ms, pauses under 100 ms within it (0
# when the game opened no device).
longest_sound_ms() {
  [[ -s "$1" ]] || { echo 0; return; }
  audio_segments "$1" 100 |
    awk -v r="$audio_rate" '{ ms = ($2 - $1) * 1000 / r; if (ms > m) m = ms } END { print int(m) }'
}

start_shell
start_game "XDG_CONFIG_HOME=$config" "XDG_CONFIG_DIRS=$work/no-config" \
  "SPEECHD_ADDRESS=unix_socket:$work/ssip.sock" SDL_AUDIODRIVER=disk \
  "SDL_DISKAUDIOFILE=$work/speech.raw"
wait_for_text '^PINORAMA$' 10 || fail "no title"

# The first title phrase, waited for to its end: the next one follows it.
# Enter during the second phrase (5 s long) cuts it and starts the game.
# What the service was given is looked at once the game has ended: reading
# the log is slow on a busy machine, and the phrases wait for no one.
wait_said 1 5
sleep 0.5
keys Enter
sent=$(date +%s%N)
wait_for_text '^(COMEÇANDO O JOGO|PRIMEIRA FASE|PRIMEIRO LANCE)$' 5 || fail "Enter did not start the game"
started_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
echo "the game started $started_ms ms after Enter"
(( started_ms < 1500 )) || fail "the phrase was not cut short: $started_ms ms"
wait_said 2 5

# F12 at a throw, during its phrase: the score is handed to the service
# as soon as the phrase is cut.
wait_for_text '^PRIMEIRO LANCE$' 10 || fail "no first throw"
sleep 0.2
before=$(said_count)
f12_sent=$(date +%s%N)
keys F12
wait_said $((before + 2)) 10

# SIGTERM while a phrase of the game is being said (the throw's, said
# again after the score, 3 s long) ends it at once.
sleep 0.3
sent=$(date +%s%N)
kill -TERM "$(game_process)"
expect_exit 0 5
ended_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
echo "SIGTERM during a phrase: ended after $ended_ms ms"
(( ended_ms < 1000 )) || fail "SIGTERM took $ended_ms ms"
last=$(said_count)
[[ "$(field "$last" ended)" == "canceled" ]] || fail "the last phrase was $(field "$last" ended), not cut"
[[ "$(field $((before + 1)) ended)" == "canceled" ]] || fail "the throw's phrase was not cut by F12"
[[ "$(field $((before + 2)) text)" == "zero pontos" ]] || fail "F12 said '$(field $((before + 2)) text)'"
received=$(field $((before + 2)) received)
key_ms=$(python3 -c "print(int(($received - $f12_sent / 1e9) * 1000))")
echo "F12 to the score's text at the service: $key_ms ms"
# The title's phrases: the first heard to its end, the second cut by Enter.
[[ "$(field 1 text)" == "Pinorama." ]] || fail "the first phrase said is '$(field 1 text)'"
[[ "$(field 1 language)" == "pt-BR" ]] || fail "said in '$(field 1 language)'"
[[ "$(field 1 client)" == *:pinorama:* ]] || fail "the client is '$(field 1 client)'"
[[ "$(field 1 priority)" == "message" ]] || fail "said at priority '$(field 1 priority)'"
[[ "$(field 1 ended)" == "end" ]] || fail "the first phrase was $(field 1 ended)"
[[ "$(field 2 text)" == "Tecle enter para iniciar." ]] || fail "the second phrase is '$(field 2 text)'"
[[ "$(field 2 ended)" == "canceled" ]] || fail "the second phrase was $(field 2 ended), not cut"
[[ -z "$(grep -v '"ready"' "$said" | grep -v '"language": "pt-BR"')" ]] ||
  fail "a phrase not in pt-BR"
# Nothing of the speech file was played.
speech_ms=$(longest_sound_ms "$work/speech.raw")
(( speech_ms < 300 )) || fail "$speech_ms ms of sound: the own voice spoke too"
[[ ! -s "$work/stderr.txt" ]] || { cat "$work/stderr.txt" >&2; fail "complaints on standard error"; }
expect_shell_back

# A service that never reports an end: each phrase is waited for 200 ms a
# character and a second at most, then cancelled, and the game goes on.
kill "$service_pid"
rm -f "$said" "$work/ssip.sock"
start_speech_service -1
start_game "XDG_CONFIG_HOME=$config" "XDG_CONFIG_DIRS=$work/no-config" \
  "SPEECHD_ADDRESS=unix_socket:$work/ssip.sock"
wait_said 1 10
[[ "$(field 1 text)" == "Pinorama." && "$(field 1 ended)" == "canceled" ]] ||
  fail "the first phrase was not cancelled at its bound"
# The next phrase is handed over as the first is cancelled.
sleep 0.2
kill -TERM "$(game_process)"
expect_exit 0 5
wait_said 2 5
bound_ms=$(python3 -c "print(int(($(field 2 received) - $(field 1 received)) * 1000))")
echo "a phrase of 9 characters with no end reported: the next one after $bound_ms ms"
(( bound_ms >= 2700 && bound_ms < 4000 )) || fail "the wait lasted $bound_ms ms, not 2.8 s"
expect_shell_back

# start_own_voice_game ADDRESS: the game, its sound captured, with the
# speech service at that socket.
start_own_voice_game() {
  rm -f "$work/speech.raw"
  start_game "XDG_CONFIG_HOME=$config" "XDG_CONFIG_DIRS=$work/no-config" \
    "SPEECHD_ADDRESS=unix_socket:$1" SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$work/speech.raw"
  wait_for_text '^PINORAMA$' 10 || fail "no title"
}
# expect_own_voice SECONDS WHAT PATTERN: SECONDS later the game is ended;
# the own voice was heard, and standard error has one line matching
# PATTERN (SDL's disk driver names its file there too).
expect_own_voice() {
  local seconds=$1 what=$2 pattern=$3 speech_ms ours
  sleep "$seconds"
  kill -TERM "$(game_process)"
  expect_exit 0 5
  speech_ms=$(longest_sound_ms "$work/speech.raw")
  (( speech_ms >= 300 )) || fail "$what: the own voice was not heard ($speech_ms ms of sound)"
  ours=$(grep -v '^CRITICAL: ' "$work/stderr.txt" || true)
  [[ $(wc -l <<<"$ours") == 1 && "$ours" == *$pattern* ]] || {
    cat "$work/stderr.txt" >&2
    fail "$what: not one line on standard error about it"
  }
  echo "$what: $ours"
  expect_shell_back
}

# The service goes away during the title: the own voice takes over.
kill "$service_pid"
rm -f "$said" "$work/ssip.sock"
start_speech_service 200
start_own_voice_game "$work/ssip.sock"
sleep 0.5
kill "$service_pid"
expect_own_voice 4 "the service gone" "stopped answering"

# A service that takes the connection and never answers: after a while
# the own voice speaks.
rm -f "$said" "$work/ssip.sock"
start_speech_service mute
start_own_voice_game "$work/ssip.sock"
expect_own_voice 7.5 "a mute service" "does not answer"

# No service at its address: the own voice says the title.
start_own_voice_game "$work/none.sock"
expect_own_voice 2.5 "without the service" "no speech-dispatcher"
echo "PASS"
