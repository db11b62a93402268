# Sourced by the Windows tests: a private Wine prefix for one run.
#
# start_wine_prefix FOLDER: makes a fresh prefix in FOLDER, exports WINEPREFIX,
# gives it a virtual desktop (with no window manager, keys reach the window
# only when sent to it otherwise) and keeps one wineserver running for the
# run, so that each program starts in a fraction of a second.  Set DISPLAY
# first: the desktop opens on it.
# stop_wine_prefix: ends that wineserver and everything still running in it.
start_wine_prefix() {
  local folder=$1
  rm -rf "$folder"
  mkdir -p "$folder"
  export WINEPREFIX=$folder
  # The prefix links Documents, Desktop and the like to the home folder:
  # one of the run's own, so that nothing lands in the real one.
  mkdir -p "$folder/home"
  export HOME=$folder/home
  export WINEARCH=win64
  export WINEDEBUG=${WINEDEBUG:--all}
  # No Mono or Gecko download dialogues.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot --init >/dev/null 2>&1 || return 1
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 || return 1
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1 ||
    return 1
  # The desktop setting is read when the wineserver starts again.
  wineserver -w
  wineserver -p
  # The first program to need the desktop starts explorer.exe, which keeps
  # that program's standard output open for the rest of the run (a test
  # runner reading it would wait for ever): start it from here instead.
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

stop_wine_prefix() {
  [[ -n "${WINEPREFIX:-}" ]] || return 0
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
