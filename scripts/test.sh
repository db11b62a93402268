#!/usr/bin/env bash
# Installs what is missing, builds Pinorama three times (plain, with
# AddressSanitizer + UndefinedBehaviorSanitizer, and with the terminal
# alone), builds the fuzz targets
# with clang, cross-builds the Windows program and the browser's, and runs
# every test (the Windows ones under Wine, the browser's in headless
# Chromium).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$top/scripts/deps.sh" test

run_ctest() {
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@")
}

echo "== plain build"
cmake -S "$top" -B "$top/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build/test" -j "$jobs"
run_ctest "$top/build/test"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S "$top" -B "$top/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPINORAMA_SANITIZE=ON -DPINORAMA_BUILD_BENCH=OFF >/dev/null
cmake --build "$top/build/asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_ctest "$top/build/asan" -LE 'e2e|bench'
# Every way the real program ends, under the sanitizers.
ASAN_OPTIONS=detect_leaks=1 run_ctest "$top/build/asan" -L asan_ends

echo "== terminal-only build (no window: no X, SDL2_ttf or fontconfig)"
cmake -S "$top" -B "$top/build/terminal" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPINORAMA_BUILD_SDL=OFF -DPINORAMA_BUILD_TERMINAL=ON -DPINORAMA_BUILD_BENCH=OFF >/dev/null
cmake --build "$top/build/terminal" -j "$jobs"
# Its own links name no window library (Debian's SDL2 still brings X's
# client libraries for its video, which the terminal never starts).
if readelf -d "$top/build/terminal/app/pinorama" | grep NEEDED |
    grep -Ei 'libX11|libSDL2_ttf|libfontconfig'; then
  echo "FAIL: the terminal-only program links a window library" >&2
  exit 1
fi
run_ctest "$top/build/terminal" -R '^(TerminalKeys|KittyKeys|TerminalScreen|StderrCapture|SdlAudio|FrontEnds)|^e2e_terminal_menu_quit_test$'

echo "== fuzz targets (clang, libFuzzer)"
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPINORAMA_FUZZ=ON -DPINORAMA_BUILD_SDL=OFF -DPINORAMA_BUILD_TERMINAL=OFF \
  -DPINORAMA_BUILD_BENCH=OFF \
  -DPINORAMA_BUILD_SPEECH=OFF >/dev/null
cmake --build "$top/build/fuzz" -j "$jobs" --target pinorama_fuzzers
run_ctest "$top/build/fuzz" -L fuzz
echo "== Windows cross build (mingw-w64), tested under Wine"
"$top/scripts/test_windows.sh" "$top/build/test"
echo "== browser build (emscripten), played in headless Chromium"
"$top/scripts/test_web.sh" "$top/build/test"
echo "== all tests passed"
