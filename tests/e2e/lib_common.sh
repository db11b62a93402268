# Steps every end-to-end test shares, whichever front end it plays: the
# window, the terminal or the Windows program under Wine.  Sourced first by
# that front end's library (lib.sh, lib_terminal.sh, win32/e2e/lib.sh),
# which then gives the few steps of its own:
#   start_game          how the program is started;
#   program_file        the program's name in the working folder;
#   speech_file         where the speech file is copied from;
#   game_end_check      a command that sets exit_code once the game has ended
#                       (default: the process game_pid is gone);
#   settings_place      a command that sets settings_file (default: the XDG
#                       folders of the test's own);
#   send_key            the command that presses one key (default: xdotool key);
#   show_failure_*      optional, each prints what helps to read a failure.
# Each test plays in a working folder of its own ($work) with a copy of the
# program there.
set -euo pipefail

program=${1:?program path}

# skip_without TOOL...: the test is skipped (77) when one is missing.
skip_without() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
  done
}

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
make_run_folder

# Ends the test; each show_failure_* function (a library's or the test's
# own) then prints what helps to read the failure.
fail() {
  echo "FAIL: $*" >&2
  local show
  for show in $(declare -F | awk '$3 ~ /^show_failure_/ { print $3 }'); do "$show" >&2 || true; done
  exit 1
}

# Copies the program into the working folder, optionally with the speech
# file.  A front end whose speech file may be missing sets
# speech_file_optional: the test is then skipped instead.
prepare_program() {
  cp "$program" "$work/$program_file"
  if [[ "${1:-}" == with-speech ]]; then
    if [[ ! -f "$speech_file" ]]; then
      [[ -n "${speech_file_optional:-}" ]] && { echo "SKIP: no speech file from a host build"; exit 77; }
      fail "no speech file at $speech_file"
    fi
    cp "$speech_file" "$work/ajj.dat"
  fi
}

# The settings file is looked for in places of the test's own, so that the
# machine's QUORVA.INI never leaks in.  With no argument there is no file;
# otherwise the argument is the file's text, written with CR LF line ends.
settings_file=""
xdg_settings_place() {
  export XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/config-system"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
  settings_file=$XDG_CONFIG_HOME/QUORVA.INI
}
use_settings() {
  "${settings_place:-xdg_settings_place}"
  rm -f "$settings_file"
  if [[ $# -gt 0 ]]; then printf '%s\n' "$1" | sed 's/$/\r/' >"$settings_file"; fi
}

# Retries a command (a shell function or program) every 0.1 s until it
# succeeds or LIMIT seconds have passed.
wait_until() {
  local limit=$1; shift
  for _ in $(seq $((limit * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Sets exit_code when the game's process has ended.
game_process_ended() {
  kill -0 "$game_pid" 2>/dev/null && return 1
  set +e; wait "$game_pid"; exit_code=$?; set -e
  game_pid=""
}

# Waits for the game to end; its exit code is then in exit_code.
exit_code=""
wait_for_exit() {
  local limit=${1:-30}
  wait_until "$limit" "${game_end_check:-game_process_ended}" ||
    fail "the game did not end within $limit s"
}

# The exit codes the tests expect are those of platform/exit_codes.h:
# 0 normal end, 1 file failure, 2 wrong argument, 3 no window, 255 Ctrl+Break.
expect_exit() {
  local expected=$1 limit=${2:-30}
  wait_for_exit "$limit"
  [[ "$exit_code" == "$expected" ]] || {
    [[ -f "$work/stderr.txt" ]] && tail -n 40 "$work/stderr.txt" >&2
    fail "exit code $exit_code, expected $expected"
  }
}

# Presses each key in turn, waiting DELAY seconds after each, so that the
# game takes them one by one instead of finding a burst in its key queue.
press_paced() {
  local delay=$1 key
  shift
  for key in "$@"; do
    ${send_key:-xdotool key} "$key"
    sleep "$delay"
  done
}
