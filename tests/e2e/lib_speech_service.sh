# A fake speech service for the VOZ=LEITOR tests (fake_ssip_server.py);
# sourced after lib.sh or lib_terminal.sh.
command -v python3 >/dev/null || { echo "SKIP: python3 is missing"; exit 77; }
fake_server="$(dirname "${BASH_SOURCE[0]}")/fake_ssip_server.py"
said="$work/said.jsonl"

# start_speech_service MS_PER_CHARACTER: the fake at $work/ssip.sock,
# logging to $said; stopped at exit.
start_speech_service() {
  python3 "$fake_server" "$work/ssip.sock" "$said" "$1" &
  service_pid=$!
  for _ in $(seq 100); do [[ -S "$work/ssip.sock" ]] && break; sleep 0.05; done
  [[ -S "$work/ssip.sock" ]] || fail "the fake speech service did not start"
}

# On failure, what the service was given too.
show_failure_said() { [[ ! -f "$said" ]] || cat "$said"; }

# said_count: the messages the service has finished.
said_count() { grep -c '"ended"' "$said" || true; }
# wait_said N [SECONDS]: until N messages have been finished.
wait_said() {
  local count=$1 limit=${2:-10}
  for _ in $(seq $((limit * 20))); do
    (( $(said_count) >= count )) && return 0
    sleep 0.05
  done
  fail "the service finished $(said_count) messages, not $count"
}
# field N KEY: that field of the Nth finished message.
field() {
  grep '"ended"' "$said" | sed -n "$1p" |
    python3 -c "import json, sys; print(json.loads(sys.stdin.read())['$2'])"
}
