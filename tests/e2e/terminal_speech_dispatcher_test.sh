#!/usr/bin/env bash
# VOZ=LEITOR in a terminal against the real speech-dispatcher: a daemon of
# the test's own (a private socket and configuration, its espeak-ng module,
# sound to ALSA's null device) is given the title's phrases by the client
# "pinorama", in pt-BR at priority message, and synthesises them; the game
# goes on to its menu and its first throw, where F12 has the score said, and
# ends as usual, with nothing on standard error.  Prints how long the service
# takes from a phrase's text to its first sound, and a key's whole way.
source "$(dirname "$0")/lib_terminal.sh"
command -v speech-dispatcher >/dev/null || { echo "SKIP: speech-dispatcher is missing"; exit 77; }
module=/usr/lib/speech-dispatcher-modules/sd_espeak-ng
[[ -x "$module" ]] || { echo "SKIP: speech-dispatcher-espeak-ng is missing"; exit 77; }

service="$work/service"
mkdir -p "$service/log"
cp -r /etc/speech-dispatcher "$service/conf"
cat >"$service/conf/speechd.conf" <<CONF
LogLevel 5
LogDir "$service/log"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
CONF
speech-dispatcher -s -t 0 -C "$service/conf" -S "$service/socket" -P "$service/pid" \
  >"$service/out.txt" 2>&1 &
daemon_pid=$!
trap 'kill "$daemon_pid" 2>/dev/null || true; stop_tmux' EXIT
for _ in $(seq 200); do [[ -S "$service/socket" ]] && break; sleep 0.05; done
[[ -S "$service/socket" ]] || { cat "$service/out.txt" >&2; fail "speech-dispatcher did not start"; }
daemon_log="$service/log/speech-dispatcher.log"

config="$work/config"
mkdir -p "$config"
printf '[PINORAMA]\r\nVOZ=LEITOR\r\n' >"$config/QUORVA.INI"
prepare_program with-speech
start_shell
start_game "XDG_CONFIG_HOME=$config" "XDG_CONFIG_DIRS=$work/no-config" \
  "SPEECHD_ADDRESS=unix_socket:$service/socket"
wait_for_text '^PINORAMA$' 10 || fail "no title"
# The menu's digit follows the title's three phrases, each waited for.
wait_for_text '^1$' 20 || fail "no menu after the title"
for text in "Pinorama." "Tecle enter para iniciar." "F1: ajuda." "um"; do
  grep -qF "DATA:|$text" "$daemon_log" || fail "the service was not given '$text'"
done
grep -q 'DATA:|SET SELF CLIENT_NAME "[^:]*:pinorama:' "$daemon_log" || fail "no client pinorama"
grep -qi 'DATA:|SET SELF LANGUAGE pt-BR' "$daemon_log" || fail "not set to pt-BR"
grep -qi 'DATA:|SET SELF PRIORITY message' "$daemon_log" || fail "not at priority message"
grep -q 'samples to audio' "$daemon_log" || fail "nothing was synthesised"

# A key to the first sound of the phrase it asks for: F12 at the first throw
# (the game's part: to the text arriving at the service; the service's:
# from there to its first sound sent to the device).
keys Enter
wait_for_text '^PRIMEIRO LANCE$' 10 || fail "no first throw"
sleep 0.5
sent=$(date +%s.%N)
keys F12
for _ in $(seq 100); do
  grep -q 'DATA:|zero pontos' "$daemon_log" &&
    sed -n '/DATA:|zero pontos/,$p' "$daemon_log" | grep -q 'samples to audio' && break
  sleep 0.05
done
read -r ours theirs < <(sed -n '/DATA:|zero pontos/,$p' "$daemon_log" | python3 -c '
import datetime, re, sys
def at(line):
    m = re.match(r"\[(.*) : (\d+)\]", line)
    return datetime.datetime.strptime(m.group(1), "%a %b %d %H:%M:%S %Y").timestamp() + int(m.group(2)) / 1e6
lines = sys.stdin.read().splitlines()
text = at(lines[0])
sound = at(next(l for l in lines if "samples to audio" in l))
print("%.1f %.1f" % ((text - float(sys.argv[1])) * 1000, (sound - text) * 1000))
' "$sent") || fail "F12's score was not synthesised"
echo "F12 to its phrase's first sound: $ours ms to the text at speech-dispatcher, $theirs ms there to the sound"
kill -TERM "$(game_process)"
expect_exit 0 10
[[ ! -s "$work/stderr.txt" ]] || { cat "$work/stderr.txt" >&2; fail "complaints on standard error"; }

# From each phrase's text arriving to its first sound sent to the device.
awk '
  function at(line) {
    split(line, p, /[][]/); split(p[2], f, " "); split(f[4], h, ":")
    return (h[1] * 3600 + h[2] * 60 + h[3]) * 1000 + f[7] / 1000
  }
  /DATA:\|(Pinorama\.|Tecle enter para iniciar\.|F1: ajuda\.|um)\r?$/ { start = at($0); next }
  /samples to audio/ && start > 0 { printf "%.1f\n", at($0) - start; start = 0 }
' "$daemon_log" | sort -n >"$service/latency.txt"
[[ -s "$service/latency.txt" ]] || fail "no phrase's start found in the service's log"
echo "speech-dispatcher, text to first sound, ms (min median max):" \
  "$(head -n 1 "$service/latency.txt")" \
  "$(sed -n "$(( ($(wc -l <"$service/latency.txt") + 1) / 2 ))p" "$service/latency.txt")" \
  "$(tail -n 1 "$service/latency.txt")"
expect_shell_back
echo "PASS"
