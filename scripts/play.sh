#!/usr/bin/env bash
# Installs what is missing, builds Pinorama and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/deps.sh" play
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPINORAMA_BUILD_TESTS=OFF -DPINORAMA_BUILD_BENCH=OFF >/dev/null
cmake --build "$top/build/release" --target pinorama pinorama_speech_file
exec "$top/build/release/app/pinorama" "$@"
