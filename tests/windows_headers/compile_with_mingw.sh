#!/usr/bin/env bash
# Usage: compile_with_mingw.sh <source tree> <unit.cpp>...
# Checks that each unit compiles with the mingw-w64 cross compiler (syntax
# only, warnings as errors), two at a time, and names every one that does
# not.  Exits with 77, a skip, when the compiler is missing.
set -uo pipefail
source_dir=$1
shift
compiler=$(command -v x86_64-w64-mingw32-g++ || command -v x86_64-w64-mingw32-g++-posix || true)
if [[ -z "$compiler" ]]; then
  echo "SKIPPED: x86_64-w64-mingw32-g++ not found (scripts/deps.sh test installs it)"
  exit 77
fi
export compiler source_dir
# shellcheck disable=SC2016
printf '%s\0' "$@" | xargs -0 -P 2 -n 1 bash -c '
  if output=$("$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$source_dir" "$1" 2>&1); then
    echo "compiles: ${1#"$source_dir"/}"
  else
    echo "$output" >&2
    echo "FAILS: ${1#"$source_dir"/}"
    exit 1
  fi' unit
status=$?
echo "with $compiler"
((status == 0))
