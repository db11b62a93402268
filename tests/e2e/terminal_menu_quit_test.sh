#!/usr/bin/env bash
# In a terminal: the title is shown as text while it is spoken, then the
# menu's "1" alone with the cursor after it; f Enter ends the game with exit
# code 0 after the three exit tones, and the shell has its terminal back.
# The Braille switches sound the "off" tone (tmux reports no key releases).
# The pane's title is the program's while it runs, and the shell's again
# after it.
source "$(dirname "$0")/lib_terminal.sh"
export XDG_CONFIG_HOME="$work/no-config" XDG_CONFIG_DIRS="$work/no-config"
prepare_program with-speech
start_shell
keys -l "printf '\\033]2;the shell\\007'"
keys Enter
for _ in $(seq 100); do [[ "$(t display -p '#{pane_title}')" == "the shell" ]] && break; sleep 0.05; done
[[ "$(t display -p '#{pane_title}')" == "the shell" ]] || fail "the shell could not set the pane's title"
started=$(date +%s%N)
start_game SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=sound.raw
wait_for_text '^PINORAMA *$' 10 || fail "no title"
echo "first screen after $(( ($(date +%s%N) - started) / 1000000 )) ms (with the shell's start of the program)"
[[ "$(pane_line 1)" == "TECLE ENTER PARA INICIAR," && "$(pane_line 2)" == "SETA PARA CIMA: AJUDA" ]] ||
  fail "the title's lines"

# After the title's speech: "1" and nothing else, and once the "1" has
# been spoken, the cursor after it while the menu waits.
menu_line_shown() {
  [[ "$(pane | sed 's/ *$//' | grep -c .)" == 1 && "$(pane_line 0 | sed 's/ *$//')" == 1 &&
     "$(t display -p '#{cursor_x},#{cursor_y} #{cursor_flag}')" == "1,0 1" ]]
}
for _ in $(seq 300); do menu_line_shown && break; sleep 0.05; done
menu_line_shown || fail "the menu screen is not \"1\" alone with the cursor after it" \
  "(cursor $(t display -p '#{cursor_x},#{cursor_y} #{cursor_flag}'))"
title=$(t display -p '#{pane_title}')
[[ "$title" == "$work/pinorama" ]] || fail "the pane's title is \"$title\", not the program's"

# The Braille switches (Ctrl+Alt+F11, Ctrl+Shift+F11): no key releases in a
# terminal, so each sounds the "off" tone and the mode stays off, and f
# still types f.
keys C-M-F11
sleep 0.5
keys C-S-F11
sleep 0.5
keys f Enter
expect_exit 0 20
expect_exit_tones "$work/sound.raw"
mapfile -t segments < <(audio_segments "$work/sound.raw")
(( ${#segments[@]} >= 5 )) || fail "fewer than five sounds"
for segment in "${segments[@]: -5:2}"; do
  read -r first last changes <<<"$segment"
  ms=$(( (last - first) * 1000 / audio_rate ))
  freq=$(( changes * audio_rate / 2 / (last - first) ))
  (( ms >= 150 && ms <= 250 && freq >= 80 && freq <= 120 )) ||
    fail "a Braille switch sounds $freq Hz for $ms ms, not the off tone"
done
expect_shell_back
title=$(t display -p '#{pane_title}')
[[ "$title" == "the shell" ]] || fail "the pane's title after the game is \"$title\""
echo "PASS"
