// The terminal itself, through ncursesw: its modes while the game runs and
// their return at the end, the grid shown as text in the terminal's
// character set and colours, the cursor, the title, the key table and
// reading input (through ncurses, or as the kitty keyboard protocol's key
// events where the terminal speaks it).
#pragma once

#include <termios.h>

#include <cstdio>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/cell_grid.h"
#include "platform/terminal/key_strokes.h"
#include "platform/terminal/kitty_keys.h"
#include "platform/terminal/terminal_text.h"

struct screen;

namespace pinorama::platform {

class CursesScreen {
 public:
  // Starts ncursesw on standard input and output, with the terminal type
  // from $TERM, and asks for key releases.  nullptr and a reason when there
  // is no such terminal.
  static std::unique_ptr<CursesScreen> Open(std::string& error);
  // The same on given streams and terminal type (nullptr: $TERM), without
  // asking whether they are a terminal: for tests.
  static std::unique_ptr<CursesScreen> OpenOn(const char* type, FILE* output, FILE* input,
                                              std::string& error);
  // Gives the terminal back as it was: keyboard mode, title, modes, cursor,
  // colours, screen.
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // Asks the terminal whether it speaks the kitty keyboard protocol, waiting
  // at most answerWaitMs for each answer, and if so turns on its key events
  // with releases.  Keys typed meanwhile are kept for ReadKeys.
  bool AskForKeyReleases(int answerWaitMs);
  // Whether keys come with their releases.
  bool ReportsKeyReleases() const { return keyEvents_.has_value(); }

  int InputFd() const { return inputFd_; }
  // The keys of everything the terminal has sent, without waiting.
  std::vector<KeyStroke> ReadKeys();
  // Takes the terminal's new size after SIGWINCH.
  void Resized();
  // The terminal went away (hang-up): nothing more is written to it.
  void Lost() { lost_ = true; }

  // Shows the grid (only what changed reaches the terminal), with the
  // cursor at the caret when one is given.  A terminal smaller than the
  // grid shows one line saying the size needed instead.
  void Show(CellGrid& grid, std::optional<std::pair<int, int>> caret);
  // Lines of text over the whole terminal, the cursor after the last one.
  void ShowText(const std::vector<std::string>& windows1252Lines);
  // The terminal's title, where it has one (not on the Linux console); the
  // title it had comes back at the end, where it keeps a stack of titles.
  void SetTitle(const std::string& windows1252);

  // What must be written to the terminal to give it back, for a crash.
  const std::string& RestoreSequence() const { return restore_; }
  const termios& ShellModes() const { return shellModes_; }

 private:
  CursesScreen() = default;
  void BindKeys();
  void ChooseTitleSequences(const char* type);
  // Writes straight to the terminal, after what ncurses has written.
  void Write(std::string_view bytes);
  // Sends kitty::kQuery and reads until `answers` has `count` answers or
  // answerWaitMs passes; the bytes that are no answer go to `typed`.
  bool AwaitAnswers(kitty::QueryAnswers& answers, size_t count, int answerWaitMs,
                    std::string& typed);
  // Hands bytes read past ncurses back to it, to be read as keys.
  void GiveBackInput(const std::string& bytes);
  std::vector<KeyStroke> ReadKeyEvents();
  std::vector<TerminalInput> ReadInput();
  std::optional<KeyStroke> KeyCodeStroke(int code) const;
  short PairFor(short foreground, short background);
  std::wstring ToWide(const std::string& windows1252) const;
  bool Fits() const;

  ::screen* screen_ = nullptr;
  FILE* output_ = nullptr;
  FILE* input_ = nullptr;
  int inputFd_ = -1;
  termios shellModes_{};
  std::string restore_;
  std::array<char32_t, 256> shown_{};
  int colours_ = 0;
  std::map<std::pair<short, short>, short> pairs_;
  std::unordered_map<int, KeyStroke> keyCodes_;
  bool smallShown_ = false;
  bool lost_ = false;
  // Text typed, in the terminal's character set.
  TextDecoder text_;
  // The kitty protocol's key events, when the terminal speaks it; and the
  // strokes read while it was being asked for.
  std::optional<kitty::KeyDecoder> keyEvents_;
  std::vector<KeyStroke> strokesRead_;
  // An answer to the protocol's query may still come, to be taken out of
  // the input.
  bool lateAnswers_ = false;
  // What comes before and after a title; empty start: no titles.
  std::string titleStart_;
  std::string titleEnd_;
  bool titleStack_ = false;
};

}  // namespace pinorama::platform
