#!/usr/bin/env bash
# In a UTF-8 terminal (a pseudo-terminal played by tests/e2e/pty_terminal.cpp),
# bytes that start no UTF-8 character swallow nothing after them: at the menu
# a Latin-1 terminal's é (0xE9), a lone 0xC3, 0xFF and a cut sequence, each
# followed by Enter, are each a line the menu answers ("OPÇÃO INVÁLIDA"),
# and f Enter then quits.
set -euo pipefail
program=${1:?program path}
build_dir=${2:?build folder}
driver=$(cd "$build_dir" && pwd)/tests/e2e/pty_terminal
[[ -x "$driver" ]] || { echo "SKIP: $driver is missing"; exit 77; }
source "$(dirname "$0")/../../scripts/xvfb.sh"
make_run_folder
cp "$program" "$work/pinorama"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"

menu='wait \e[?25h'  # the cursor shown: the menu awaits a key
script=("$menu")
for broken in '\xe9' '\xc3' '\xff' '\xe2\x82'; do
  script+=("send $broken\\r" 'wait INV' "$menu")
done
script+=('send f\r')
(cd "$work" && printf '%s\n' "${script[@]}" |
   env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 SDL_AUDIODRIVER=dummy \
     "$driver" --log terminal.log -- sh -c 'exec ./pinorama --terminal 2>stderr.txt' >report.txt) || {
  echo "FAIL: $(cat "$work/report.txt")" >&2
  tail -c 600 "$work/terminal.log" | cat -v >&2
  exit 1
}
grep -qx 'exit 0' "$work/report.txt" || { echo "FAIL: $(cat "$work/report.txt")" >&2; exit 1; }
echo "PASS"
