#!/usr/bin/env bash
# Installs the Debian packages Pinorama needs that are missing.
# Usage: scripts/deps.sh play|web|test
#   play: build and run the game, and make its Debian package (the PNG icons
#         need rsvg-convert, CPack needs `file`)
#   web:  build the browser version (scripts/web.sh): the speech file from a
#         Linux build without the window, emscripten, the speech made Ogg
#         Opus, the icons, and Python for the site's folder and its server
#   test: all of play and web, and what the tests, benchmarks and fuzz
#         targets need (the browser tests: Debian's Chromium, its WebDriver
#         and Selenium)
# Installs with --no-install-recommends: list every package a step needs,
# even one that a recommendation brings on a desktop machine.
set -euo pipefail

play_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev fonts-dejavu-core
  libsndfile1-dev libespeak-ng-dev espeak-ng-data libinih-dev libsoundtouch-dev
  librsvg2-bin file libncurses-dev libspeechd-dev
)
web_packages=(
  build-essential cmake ninja-build pkg-config
  libsndfile1-dev libespeak-ng-dev espeak-ng-data libinih-dev
  emscripten opus-tools librsvg2-bin python3
)
test_packages=(
  "${play_packages[@]}"
  "${web_packages[@]}"
  chromium chromium-driver python3-selenium
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-x86-64-posix
  xvfb xdotool x11-utils x11-xkb-utils imagemagick sox tmux
  kitty libgl1 libgl1-mesa-dri xterm
  speech-dispatcher speech-dispatcher-espeak-ng
  dpkg-dev desktop-file-utils man-db
  g++-mingw-w64-x86-64-posix wine wine64 nsis zip unzip
)

case "${1:-}" in
  play) wanted=("${play_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 play|web|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "pinorama: these packages are missing and I am not root: ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
