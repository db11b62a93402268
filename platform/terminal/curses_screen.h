// The terminal itself, through ncursesw: its modes while the game runs and
// their return at the end, the grid shown as text in the terminal's
// character set and colours, the cursor, the key table and reading input.
#pragma once

#include <termios.h>

#include <cstdio>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/terminal/cell_grid.h"
#include "platform/terminal/key_strokes.h"

struct screen;

namespace pinorama::platform {

class CursesScreen {
 public:
  // Starts ncursesw on standard input and output, with the terminal type
  // from $TERM.  nullptr and a reason when there is no such terminal.
  static std::unique_ptr<CursesScreen> Open(std::string& error);
  // The same on given streams and terminal type (nullptr: $TERM), without
  // asking whether they are a terminal: for tests.
  static std::unique_ptr<CursesScreen> OpenOn(const char* type, FILE* output, FILE* input,
                                              std::string& error);
  // Gives the terminal back as it was: modes, cursor, colours, screen.
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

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

  // What must be written to the terminal to give it back, for a crash.
  const std::string& RestoreSequence() const { return restore_; }
  const termios& ShellModes() const { return shellModes_; }

 private:
  CursesScreen() = default;
  void BindKeys();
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
};

}  // namespace pinorama::platform
