#!/usr/bin/env bash
# Cross-builds Pinorama for 64-bit Windows and runs its tests under Wine: the
# unit tests, and the program itself on a private Xvfb, in a private Wine
# prefix made for this run.
# Usage: scripts/test_windows.sh [HOST_BUILD]  (HOST_BUILD: a Linux build
# folder whose ajj.dat goes into the Windows package and tests)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
host_build=${1:-}
build=$top/build/win64
jobs=$(nproc)

speech=()
if [[ -n "$host_build" && -f "$host_build/ajj.dat" ]]; then
  speech=(-DPINORAMA_SPEECH_FILE="$host_build/ajj.dat")
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" "${speech[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

source "$top/scripts/xvfb.sh"
source "$top/scripts/wine.sh"
make_run_folder
finish() {
  stop_wine_prefix
  cleanup_run_folder
}
trap finish EXIT
# The virtual desktop is 1024x768; the screen around it is left black.
start_xvfb "$run_root" 1280x1024x24
export PINORAMA_WINE_DESKTOP=1
start_wine_prefix "$build/wine-prefix"
(cd "$build" && ctest --output-on-failure -j "$jobs")
