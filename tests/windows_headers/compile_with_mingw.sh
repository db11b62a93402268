#!/usr/bin/env bash
# Usage: compile_with_mingw.sh <source tree> <unit.cpp>
# Checks that the unit compiles with the mingw-w64 cross compiler (syntax
# only, warnings as errors).  Exits with 77, a skip, when it is missing.
set -euo pipefail
source_dir=$1
unit=$2
compiler=$(command -v x86_64-w64-mingw32-g++ || command -v x86_64-w64-mingw32-g++-posix || true)
if [[ -z "$compiler" ]]; then
  echo "SKIPPED: x86_64-w64-mingw32-g++ not found (scripts/deps.sh test installs it)"
  exit 77
fi
"$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$source_dir" "$unit"
echo "$unit compiles with $compiler"
