#!/usr/bin/env bash
# Without a window system the program says so in one line and exits 3, at
# once and without crashing; the command line gives help, the version, or a
# one-line complaint and exit code 2 (the codes of platform/exit_codes.h).
source "$(dirname "$0")/lib.sh"
prepare_program
# A login session has its runtime folder; without one, the Wayland client
# library adds a complaint of its own (checked apart below).
runtime_dir="$work/runtime"
mkdir -m 700 "$runtime_dir"

# Runs the copied program with a clean display environment and the given
# arguments; sets rc, and leaves its output in out.txt and err.txt.
rc=""
run() {
  set +e
  (cd "$work" && timeout 10 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
     XDG_RUNTIME_DIR="$runtime_dir" SDL_AUDIODRIVER=dummy "$@" >"$work/out.txt" 2>"$work/err.txt" </dev/null)
  rc=$?
  set -e
  [[ $rc != 124 ]] || fail "'$*' hung"
}
one_line_on_stderr() {
  [[ $(wc -l <"$work/err.txt") == 1 && $(wc -c <"$work/err.txt") -gt 10 ]] || {
    cat "$work/err.txt" >&2
    fail "$1: expected one line on stderr"
  }
}

run ./pinorama
[[ $rc == 3 ]] || { cat "$work/err.txt" >&2; fail "no display: exit code $rc, expected 3"; }
one_line_on_stderr "no display"
[[ ! -s "$work/out.txt" ]] || fail "no display: output on stdout"

# Without a runtime folder the program's own message is still one line.
run env -u XDG_RUNTIME_DIR ./pinorama
[[ $rc == 3 ]] || fail "no runtime folder: exit code $rc, expected 3"
[[ $(grep -c '^pinorama:' "$work/err.txt") == 1 ]] || fail "no runtime folder: not one message"

# A display that does not answer is no better than none.
run env DISPLAY=:4999 ./pinorama
[[ $rc == 3 ]] || { cat "$work/err.txt" >&2; fail "dead display: exit code $rc, expected 3"; }
one_line_on_stderr "dead display"

run ./pinorama --help
[[ $rc == 0 ]] || fail "--help: exit code $rc"
grep -q 'Usage: pinorama' "$work/out.txt" || fail "--help prints no usage"
[[ ! -s "$work/err.txt" ]] || fail "--help writes to stderr"

run ./pinorama --version
[[ $rc == 0 ]] || fail "--version: exit code $rc"
grep -Eq '^pinorama [0-9]' "$work/out.txt" || fail "--version prints '$(cat "$work/out.txt")'"

for args in "--frobnicate" "--help extra" "-h"; do
  # shellcheck disable=SC2086
  run ./pinorama $args
  [[ $rc == 2 ]] || fail "'$args': exit code $rc, expected 2"
  one_line_on_stderr "'$args'"
  [[ ! -s "$work/out.txt" ]] || fail "'$args': output on stdout"
done
echo "PASS"
