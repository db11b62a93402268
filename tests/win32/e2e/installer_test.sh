# The Windows packages: the portable zip holds the program, the speech file
# and LEIAME.txt; the program needs no DLL but Windows' own; the installer
# installs silently into Program Files with a Start menu entry that starts
# the game in the player's Documents\Pinorama, where the installed game
# finds its speech file beside itself; the uninstaller removes it silently
# and leaves the player's folder alone.  Neither the installer nor the
# uninstaller touches a running game's files.  Installed in a folder whose
# name is outside the ANSI code page, has a space or is 250 characters
# long, the game still speaks.
source "$(dirname "$0")/lib.sh"
zip_file=${3:?zip file}
installer=${4:?installer}
run_command_line=${PINORAMA_RUN_COMMAND_LINE:?the run_command_line helper}
# Wine reads command lines and paths given to it in the locale's encoding.
export LC_ALL=C.UTF-8

# Runs a Windows command line as written (NSIS's /D= must be the last
# argument and unquoted, even with spaces); sets exit_code.
run_windows() {
  set +e
  RUN_COMMAND_LINE=$1 wine "$run_command_line"
  exit_code=$?
  set -e
}

listed=$(unzip -Z1 "$zip_file" | sort | tr '\n' ' ')
[[ "$listed" == "LEIAME.txt ajj.dat pinorama.exe " ]] || fail "the zip holds: $listed"
unzip -q "$zip_file" -d "$work/portable"
grep -q $'\r$' "$work/portable/LEIAME.txt" || fail "LEIAME.txt has no CR LF line ends"
dlls=$(x86_64-w64-mingw32-objdump -p "$program" | sed -nE 's/.*DLL Name: (.*)/\1/p' |
       tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
for dll in $dlls; do
  case "$dll" in
    KERNEL32.DLL|USER32.DLL|GDI32.DLL|WINMM.DLL|MSVCRT.DLL|ADVAPI32.DLL|SHELL32.DLL) ;;
    # COM, for the Windows voice (SAPI) and UI Automation's element.
    OLE32.DLL|OLEAUT32.DLL) ;;
    *) fail "the program needs $dll" ;;
  esac
done

drive_c=$WINEPREFIX/drive_c
installed="$drive_c/Program Files/Pinorama"
user_dir=$(ls -d "$drive_c"/users/*/AppData/Roaming 2>/dev/null | grep -v /Public/ | head -n 1)
start_menu="$user_dir/Microsoft/Windows/Start Menu/Programs/Pinorama"
wine "$installer" /S || fail "the silent install failed"
for file in pinorama.exe ajj.dat LEIAME.txt desinstalar.exe; do
  [[ -f "$installed/$file" ]] || fail "no $file in Program Files\\Pinorama"
done
cmp -s "$installed/ajj.dat" "$speech_file" || fail "the installed ajj.dat differs"
[[ -f "$start_menu/Pinorama.lnk" ]] || fail "no Start menu entry"
documents=$(wine cmd /c echo '%USERPROFILE%\Documents' 2>/dev/null | tr -d '\r')
{ strings "$start_menu/Pinorama.lnk"; strings -e l "$start_menu/Pinorama.lnk"; } |
  grep -qi 'Documents\\Pinorama' ||
  fail "the Start menu entry does not start in Documents\\Pinorama"
player_dir=$(wine winepath -u "$documents\\Pinorama" 2>/dev/null)
[[ -d "$player_dir" ]] || fail "no Documents\\Pinorama folder ($player_dir)"

# The installed game, started in the entry's folder: the title speech comes
# from the speech file beside the program.
capture=$work/capture.raw
capture_sound "$capture"
(cd "$player_dir" && exec env HOME="$work/home" wine "C:\\Program Files\\Pinorama\\pinorama.exe" \
   >"$work/stdout.txt" 2>"$work/stderr.txt") &
game_pid=$!
wait_for_window
sleep 3
xdotool key f
sleep 0.3
xdotool key Return
expect_exit 0 30
(( $(stat -c %s "$capture" 2>/dev/null || echo 0) > 22050 * 2 )) ||
  fail "the installed game did not speak: no ajj.dat found beside it"

# While the game runs, the uninstaller (silent) and the installer over it
# refuse with exit code 2 and leave every file as it was.
all_files_there() {
  local file
  for file in pinorama.exe ajj.dat LEIAME.txt desinstalar.exe; do
    [[ -f "$installed/$file" ]] || fail "$1: $file is gone from Program Files\\Pinorama"
  done
  [[ -f "$start_menu/Pinorama.lnk" ]] || fail "$1: the Start menu entry is gone"
  cmp -s "$installed/ajj.dat" "$speech_file" || fail "$1: ajj.dat changed"
}
(cd "$player_dir" && exec env HOME="$work/home" wine "C:\\Program Files\\Pinorama\\pinorama.exe" \
   >"$work/stdout.txt" 2>"$work/stderr.txt") &
game_pid=$!
wait_for_window
windows_installer=$(wine winepath -w "$installer" 2>/dev/null | tr -d '\r')
# "_?=" runs the uninstaller where it is, so that its exit code is its own.
run_windows '"C:\Program Files\Pinorama\desinstalar.exe" /S _?=C:\Program Files\Pinorama'
[[ "$exit_code" == 2 ]] || fail "the uninstaller ended with $exit_code beside a running game, expected 2"
all_files_there "the uninstaller beside a running game"
# Without it the uninstaller hands over to a copy of itself and ends at
# once: the copy must refuse as well.
wine "$installed/desinstalar.exe" /S || fail "the uninstaller did not start"
for _ in $(seq 300); do
  pgrep -f 'Au_\.exe' >/dev/null || break
  sleep 0.1
done
pgrep -f 'Au_\.exe' >/dev/null && fail "the uninstaller's copy is still running"
all_files_there "the uninstaller's copy beside a running game"
run_windows "$windows_installer /S"
[[ "$exit_code" == 2 ]] || fail "the installer ended with $exit_code over a running game, expected 2"
all_files_there "the installer over a running game"
# Not silent, the uninstaller asks for the game to be closed; Cancel
# leaves everything as it was.
(RUN_COMMAND_LINE='"C:\Program Files\Pinorama\desinstalar.exe" _?=C:\Program Files\Pinorama' \
   exec wine "$run_command_line") &
asking_pid=$!
uninstaller_asks() { xdotool search --onlyvisible --name '^Desinstala.* do Pinorama' >/dev/null 2>&1; }
wait_until 30 uninstaller_asks || fail "the uninstaller did not ask for the game to be closed"
xdotool key Escape
set +e; wait "$asking_pid"; exit_code=$?; set -e
[[ "$exit_code" == 2 ]] || fail "the uninstaller ended with $exit_code after Cancel, expected 2"
all_files_there "the uninstaller cancelled beside a running game"
xdotool key f
sleep 0.3
xdotool key Return
expect_exit 0 30

touch "$player_dir/result.txt"
wine "$installed/desinstalar.exe" /S || fail "the silent uninstall failed"
# The uninstaller runs from a copy of itself: wait for it to finish.
for _ in $(seq 100); do
  [[ ! -e "$installed" && ! -e "$start_menu" ]] && break
  sleep 0.2
done
[[ ! -e "$installed" ]] || fail "Program Files\\Pinorama is still there"
[[ ! -e "$start_menu" ]] || fail "the Start menu entry is still there"
[[ -f "$player_dir/result.txt" ]] || fail "the uninstaller removed the player's results"

# The bytes the title's phrases take in a capture.
title_span_bytes=0
for phrase in "${title_phrases[@]}"; do
  read -r from to < <(phrase_span "$phrase")
  title_span_bytes=$(( title_span_bytes + 2 * (to - from) ))
done

long_name=$(printf 'J%.0s' $(seq 250))
for folder in 'C:\游戏\Pinorama' 'C:\Jogos Acessíveis\Pinorama' "C:\\$long_name"; do
  unix_folder=$drive_c/$(echo "${folder#C:\\}" | tr '\\' /)
  run_windows "$windows_installer /S /D=$folder"
  [[ "$exit_code" == 0 ]] || fail "installing into $folder ended with $exit_code"
  [[ -f "$unix_folder/ajj.dat" && -f "$unix_folder/pinorama.exe" ]] || fail "nothing installed in $folder"
  rm -f "$capture"
  (cd "$player_dir" && exec env HOME="$work/home" wine "$folder\\pinorama.exe" \
     >"$work/stdout.txt" 2>"$work/stderr.txt") &
  game_pid=$!
  # The speech is the sign that it started: the window's title (the
  # program's path) may be cut before the program's name.
  wait_for_size "$capture" "$title_span_bytes" 60
  xdotool key f
  sleep 0.3
  xdotool key Return
  expect_exit 0 30
  # The speech file was found: the first phrase is heard sample for sample
  # as its span (speech_capture_test.sh compares the whole title; a busy
  # machine may break the capture between phrases).
  heard_as_title_spans "$capture" 1 || fail "installed in $folder, the first phrase is not heard as the file's span"
  echo "installed in ${folder:0:40}: the title's first phrase heard"
  wine "$unix_folder/desinstalar.exe" /S || fail "the uninstaller in $folder did not start"
  for _ in $(seq 100); do
    [[ ! -e "$unix_folder" ]] && break
    sleep 0.2
  done
  [[ ! -e "$unix_folder" ]] || fail "$folder is still there after the uninstall"
done
echo "PASS"
