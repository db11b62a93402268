# Sourced by scripts/web.sh and scripts/test_web.sh: builds the browser
# version into $top/build/web/site with the speech file of a Linux build.

# build_web SPEECH_FILE: configures with emcmake (Debian's emscripten) and
# builds the site folder.
build_web() {
  local speech=$1
  # NodeSource's Node (not Debian's) finds emscripten's modules only here.
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  emcmake cmake -S "$top" -B "$top/build/web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPINORAMA_SPEECH_FILE="$speech" >/dev/null
  cmake --build "$top/build/web" -j "$(nproc)"
}

# speech_file FOLDER: makes ajj.dat in a Linux build folder of the speech
# generator alone (no window: none of the game's front ends) and prints it.
speech_file() {
  local folder=$1
  if [[ ! -f "$folder/ajj.dat" ]]; then
    cmake -S "$top" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINORAMA_BUILD_SDL=OFF \
      -DPINORAMA_BUILD_TESTS=OFF -DPINORAMA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$folder" --target pinorama_speech_file >/dev/null
  fi
  echo "$folder/ajj.dat"
}
