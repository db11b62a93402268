#!/usr/bin/env bash
# Builds Pinorama for the browser and plays it in Debian's headless
# Chromium (tests/web): the menu and its end, the accessibility tree, the
# magnifier, keys typed ahead past the key queue heard as a beep, two whole
# games saved in the browser's storage, storage that refuses the save, the
# speech's spans, the settings form and the chord keyboard, the phrases as
# text for the player's screen reader, offline play and a failed load.
# Usage: scripts/test_web.sh [HOST_BUILD]  (HOST_BUILD: a Linux build folder
# with ajj.dat; without it one is made in build/speech)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/web_build.sh"
speech=""
if [[ -n "${1:-}" && -f "$1/ajj.dat" ]]; then
  speech=$1/ajj.dat
else
  speech=$(speech_file "$top/build/speech")
fi
build_web "$speech"
# One browser at a time: each plays in real time and waits on what it sees.
(cd "$top/build/web" && ctest --output-on-failure -L web)
