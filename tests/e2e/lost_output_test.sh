#!/usr/bin/env bash
# --help and --version have done their work only once their text is out: a
# full disk or a closed output is a failure, said on standard error, and a
# destination that takes the text is not.
set -uo pipefail
program=${1:?program path}
err=$(mktemp)
trap 'rm -f "$err"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# option, where standard output goes, the exit code expected
cases=(
  "--help    full    1"
  "--version full    1"
  "--help    closed  1"
  "--version closed  1"
  "--help    null    0"
  "--version null    0"
)
for row in "${cases[@]}"; do
  read -r option output expected <<<"$row"
  case $output in
    full) timeout 10 "$program" "$option" >/dev/full 2>"$err" </dev/null ;;
    closed) timeout 10 "$program" "$option" >&- 2>"$err" </dev/null ;;
    null) timeout 10 "$program" "$option" >/dev/null 2>"$err" </dev/null ;;
  esac
  rc=$?
  [[ $rc == "$expected" ]] || { cat "$err" >&2; fail "$option to $output: exit code $rc, expected $expected"; }
  if [[ $expected == 0 ]]; then
    [[ ! -s $err ]] || fail "$option to $output: '$(cat "$err")' on stderr"
  else
    [[ $(wc -l <"$err") == 1 ]] && grep -q '^pinorama: cannot write the output' "$err" ||
      fail "$option to $output: stderr '$(cat "$err")'"
  fi
done
echo "PASS"
