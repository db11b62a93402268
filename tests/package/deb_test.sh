#!/usr/bin/env bash
# Builds the .deb, unpacks it into a staging root (nothing is installed on
# the machine), checks that every file is where Debian puts it, and starts the
# unpacked game from an empty folder under its own Xvfb: it must find its
# speech file in the unpacked data folder, open its window, answer --help,
# --version and a wrong argument, and quit with f then Enter.
# Usage: deb_test.sh <cpack> <build folder> with-speech|without-speech
set -euo pipefail
cpack=${1:?cpack command}
build=${2:?build folder}
speech=${3:?with-speech or without-speech}
here=$(cd "$(dirname "$0")" && pwd)

command -v dpkg-deb >/dev/null || { echo "SKIP: dpkg-deb is missing"; exit 77; }
# The shared end-to-end steps: Xvfb on a free display, a working folder
# ($work, removed at the end), waiting for the window and for the exit.
set -- "$build/app/pinorama" "$build"
# shellcheck source=../e2e/lib.sh
source "$here/../e2e/lib.sh"

echo "== cpack"
(cd "$build" && "$cpack" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  fail "cpack could not make the package"
}
debs=("$work"/deb/pinorama_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "not one .deb in $work/deb"
deb=${debs[0]}

echo "== control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == pinorama ]] || fail "package name $(field Package)"
[[ $(field Section) == games ]] || fail "section $(field Section)"
[[ $(field Maintainer) == "Pinorama developers <pinorama@localhost>" ]] ||
  fail "maintainer $(field Maintainer)"
depends=$(field Depends)
for package in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libinih1 \
               fonts-dejavu-core; do
  [[ ",$depends," =~ [,\ ]${package}[\ ,\(] ]] || fail "Depends lacks $package: $depends"
done

echo "== files"
root="$work/root"
dpkg-deb -x "$deb" "$root"
expected=(
  usr/games/pinorama
  usr/share/applications/pinorama.desktop
  usr/share/icons/hicolor/scalable/apps/pinorama.svg
)
[[ $speech == with-speech ]] && expected+=(usr/share/games/pinorama/ajj.dat)
# The build draws the PNG icons wherever rsvg-convert is installed.
if command -v rsvg-convert >/dev/null; then
  for size in 48 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/pinorama.png")
  done
fi
for file in "${expected[@]}"; do
  [[ -f "$root/$file" ]] || fail "$file is not in the package"
done
[[ -x "$root/usr/games/pinorama" ]] || fail "usr/games/pinorama is not executable"
english=$(compgen -G "$root/usr/share/man/man6/pinorama.6*" | head -n 1 || true)
portuguese=$(compgen -G "$root/usr/share/man/pt_BR/man6/pinorama.6*" | head -n 1 || true)
[[ -n $english ]] || fail "no English manual page in usr/share/man/man6"
[[ -n $portuguese ]] || fail "no Portuguese manual page in usr/share/man/pt_BR/man6"
# Nothing outside /usr, and nothing left from the build.
stray=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[[ -z $stray ]] || fail "files outside /usr: $stray"
for png in "$root"/usr/share/icons/hicolor/*x*/apps/pinorama.png; do
  [[ -e $png ]] || continue
  size=$(basename "$(dirname "$(dirname "$png")")")
  [[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "$size icon is not a PNG"
done

desktop="$root/usr/share/applications/pinorama.desktop"
grep -qx 'Exec=pinorama' "$desktop" || fail "the desktop entry does not start pinorama"
grep -qx 'Icon=pinorama' "$desktop" || fail "the desktop entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
else
  echo "(desktop-file-validate is missing: desktop entry not validated)"
fi

if command -v man >/dev/null; then
  for page in "$english" "$portuguese"; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$work/page.txt") ||
      fail "man cannot render $page"
    [[ -z $out ]] || fail "man warns about ${page#"$root"/}: $out"
    grep -q 'EXIT STATUS\|CÓDIGO DE SAÍDA' "$work/page.txt" ||
      fail "${page#"$root"/} renders without its exit status section"
  done
else
  echo "(man is missing: manual pages not rendered)"
fi

echo "== arguments"
game="$root/usr/games/pinorama"
run="$work/run"
mkdir -p "$run" "$work/config"
set +e
help=$(cd "$run" && "$game" --help 2>&1); help_code=$?
version=$(cd "$run" && "$game" --version 2>&1); version_code=$?
wrong=$(cd "$run" && "$game" --fullscreen 2>&1 >/dev/null); wrong_code=$?
(cd "$run" && "$game" --help --version >/dev/null 2>&1); extra_code=$?
set -e
[[ $help_code == 0 && $help == Usage:* ]] || fail "--help: code $help_code, text: $help"
[[ $version_code == 0 && $version =~ ^pinorama\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  fail "--version: code $version_code, text: $version"
[[ $wrong_code == 2 ]] || fail "a wrong argument gave code $wrong_code"
[[ $(printf '%s\n' "$wrong" | wc -l) == 1 && $wrong == *--fullscreen* ]] ||
  fail "a wrong argument is not refused in one line naming it: $wrong"
[[ $extra_code == 2 ]] || fail "two arguments gave code $extra_code"

echo "== the unpacked game, started from an empty folder"
start_display
capture="$work/sound.raw"
(cd "$run" && exec env HOME="$work/config" XDG_CONFIG_HOME="$work/config" \
   XDG_CONFIG_DIRS="$work/config" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$capture" \
   "$game" >"$work/stdout.txt" 2>"$work/stderr.txt") &
game_pid=$!
wait_for_window
if [[ $speech == with-speech ]]; then
  # The title is spoken before any key: sound before the first tone means
  # the speech file was found in the unpacked data folder.
  heard=0
  for _ in $(seq 100); do
    if [[ -s $capture ]] && [[ $(tr -d '\0' <"$capture" | head -c 1 | wc -c) -gt 0 ]]; then
      heard=1
      break
    fi
    sleep 0.1
  done
  [[ $heard == 1 ]] || fail "the title was not spoken: the speech file was not found"
fi
xdotool key f Return
expect_exit 0 60
leftover=$(ls -A "$run")
[[ -z $leftover ]] || fail "the game left files in the current folder: $leftover"
echo "PASS"
