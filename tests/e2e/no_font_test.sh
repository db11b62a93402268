#!/usr/bin/env bash
# With no monospaced face on the machine the program cannot draw its text
# screen: it exits 3 and its message names the font it needs.
source "$(dirname "$0")/lib.sh"
start_display
prepare_program
mkdir "$work/no-fonts" "$work/font-cache"
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$work/no-fonts</dir>
  <cachedir>$work/font-cache</cachedir>
</fontconfig>
CONF
start_game FONTCONFIG_FILE="$work/fonts.conf"
expect_exit 3 10
grep -qi 'monospace font' "$work/stderr.txt" || {
  cat "$work/stderr.txt" >&2
  fail "the message does not say which font is needed"
}
echo "PASS"
