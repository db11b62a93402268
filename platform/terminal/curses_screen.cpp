#define NCURSES_WIDECHAR 1
#include "platform/terminal/curses_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <set>

#include "platform/message_queue_platform.h"
#include "platform/terminal/screen_characters.h"
#include "platform/terminal/terminal_colours.h"

namespace pinorama::platform {
namespace {

// Long enough for the rest of an escape sequence over ssh, short enough
// that Escape alone answers at once.
constexpr int kEscapeDelayMs = 25;

const char* Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || *value == '\0') return nullptr;
  return value;
}

std::optional<uint8_t> KeyCharacter(uint8_t virtualKey) {
  switch (virtualKey) {
    case vk::Back: return uint8_t{8};
    case vk::Return: return uint8_t{13};
    case vk::Tab: return uint8_t{9};
    default: return std::nullopt;
  }
}

bool LocaleCanShow(char32_t c) {
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(buffer, static_cast<wchar_t>(c), &state) != static_cast<size_t>(-1);
}

}  // namespace

std::unique_ptr<CursesScreen> CursesScreen::Open(std::string& error) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = "standard input and output are not a terminal";
    return nullptr;
  }
  // The terminal's character set; the rest of the locale stays "C".
  std::setlocale(LC_CTYPE, "");
  return OpenOn(nullptr, stdout, stdin, error);
}

std::unique_ptr<CursesScreen> CursesScreen::OpenOn(const char* type, FILE* output, FILE* input,
                                                   std::string& error) {
  std::unique_ptr<CursesScreen> s(new CursesScreen());
  s->inputFd_ = fileno(input);
  tcgetattr(s->inputFd_, &s->shellModes_);
  if (type == nullptr) type = std::getenv("TERM");
  s->screen_ = newterm(type, output, input);
  if (s->screen_ == nullptr) {
    error = "unknown terminal type \"" + std::string(type != nullptr ? type : "") + "\"";
    return nullptr;
  }
  set_term(s->screen_);
  if (Capability("cup") == nullptr) {
    error = "the terminal type \"" + std::string(type != nullptr ? type : "") +
            "\" cannot place the cursor";
    return nullptr;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  scrollok(stdscr, FALSE);
  set_escdelay(kEscapeDelayMs);
  if (has_colors() == TRUE) {
    start_color();
    s->colours_ = COLORS;
  }
  curs_set(0);
  for (const char* name : {"rmkx", "sgr0", "op", "cnorm", "rmcup"}) {
    if (const char* value = Capability(name)) s->restore_ += value;
  }
  s->shown_ = ShownCharacters(LocaleCanShow);
  s->BindKeys();
  return s;
}

CursesScreen::~CursesScreen() {
  if (screen_ == nullptr) return;
  curs_set(1);
  endwin();
  delscreen(screen_);
}

void CursesScreen::BindKeys() {
  std::set<std::pair<uint8_t, uint8_t>> named;
  std::vector<std::pair<uint8_t, std::string>> plain;
  for (const NamedKey& key : TerminfoKeyNames()) {
    const char* sequence = Capability(key.name.c_str());
    if (sequence == nullptr) continue;
    named.insert({key.virtualKey, key.modifiers});
    if (key.modifiers == 0) plain.emplace_back(key.virtualKey, sequence);
    const int code = key_defined(sequence);
    if (code > 0) {
      keyCodes_.try_emplace(code,
                            KeyStroke{key.virtualKey, key.modifiers, KeyCharacter(key.virtualKey)});
    }
  }
  // Modified keys the description does not name, in the form terminals of
  // xterm's family send them.
  int nextCode = KEY_MAX + 1;
  for (const auto& [virtualKey, sequence] : plain) {
    if (virtualKey == vk::Back || virtualKey == vk::Return) continue;
    for (uint8_t modifiers = 1; modifiers <= (kModShift | kModCtrl | kModAlt); ++modifiers) {
      if (named.contains({virtualKey, modifiers})) continue;
      const std::optional<std::string> modified = ModifiedSequence(sequence, modifiers);
      if (!modified) continue;
      int code = key_defined(modified->c_str());
      if (code == 0) {
        for (;;) {
          char* bound = keybound(nextCode, 0);
          if (bound == nullptr && !keyCodes_.contains(nextCode)) break;
          std::free(bound);
          ++nextCode;
        }
        if (define_key(modified->c_str(), nextCode) != OK) continue;
        code = nextCode++;
      }
      if (code > 0) {
        keyCodes_.try_emplace(code, KeyStroke{virtualKey, modifiers, KeyCharacter(virtualKey)});
      }
    }
  }
}

std::optional<KeyStroke> CursesScreen::KeyCodeStroke(int code) const {
  const auto found = keyCodes_.find(code);
  if (found != keyCodes_.end()) return found->second;
  switch (code) {
    case KEY_BACKSPACE: return KeyStroke{vk::Back, 0, uint8_t{8}};
    case KEY_ENTER: return KeyStroke{vk::Return, 0, uint8_t{13}};
    default: return std::nullopt;
  }
}

std::vector<KeyStroke> CursesScreen::ReadKeys() {
  return DecodeInput(ReadInput(), [this](int code) { return KeyCodeStroke(code); });
}

std::vector<TerminalInput> CursesScreen::ReadInput() {
  std::vector<TerminalInput> input;
  if (lost_) return input;
  for (;;) {
    wint_t value = 0;
    const int kind = wget_wch(stdscr, &value);
    if (kind == ERR) break;
    if (kind == KEY_CODE_YES && value == KEY_RESIZE) continue;
    input.push_back(TerminalInput{kind == KEY_CODE_YES, static_cast<uint32_t>(value)});
  }
  return input;
}

void CursesScreen::Resized() {
  if (lost_) return;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
}

bool CursesScreen::Fits() const { return LINES >= CellGrid::kRows && COLS >= CellGrid::kColumns; }

short CursesScreen::PairFor(short foreground, short background) {
  if (colours_ == 0) return 0;
  const auto found = pairs_.find({foreground, background});
  if (found != pairs_.end()) return found->second;
  const auto pair = static_cast<short>(pairs_.size() + 1);
  if (pair >= COLOR_PAIRS || init_pair(pair, foreground, background) != OK) return 0;
  pairs_.emplace(std::make_pair(foreground, background), pair);
  return pair;
}

void CursesScreen::Show(CellGrid& grid, std::optional<std::pair<int, int>> caret) {
  if (lost_) return;
  if (!Fits()) {
    const std::string line = "Pinorama: aumente o terminal para " +
                             std::to_string(CellGrid::kColumns) + " x " +
                             std::to_string(CellGrid::kRows) + " (tem " + std::to_string(COLS) +
                             " x " + std::to_string(LINES) + ").";
    ShowText({line});
    smallShown_ = true;
    return;
  }
  if (smallShown_) {
    werase(stdscr);
    grid.MarkChanged();
    smallShown_ = false;
  }
  if (grid.Changed()) {
    std::array<cchar_t, CellGrid::kColumns> row{};
    for (int y = 0; y < CellGrid::kRows; ++y) {
      for (int x = 0; x < CellGrid::kColumns; ++x) {
        const Cell& cell = grid.At(x, y);
        const CellStyle style = StyleFor(cell.foreground, cell.background, colours_);
        attr_t attributes = A_NORMAL;
        if (style.bold) attributes |= A_BOLD;
        if (style.reverse) attributes |= A_REVERSE;
        const wchar_t text[2] = {static_cast<wchar_t>(shown_[cell.byte]), L'\0'};
        setcchar(&row[static_cast<size_t>(x)], text, attributes,
                 PairFor(style.foreground, style.background), nullptr);
      }
      mvwadd_wchnstr(stdscr, y, 0, row.data(), CellGrid::kColumns);
    }
    grid.MarkShown();
  }
  if (caret) {
    wmove(stdscr, caret->second, caret->first);
    curs_set(1);
  } else {
    curs_set(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

std::wstring CursesScreen::ToWide(const std::string& windows1252) const {
  std::wstring wide;
  for (const char c : windows1252) wide += static_cast<wchar_t>(shown_[static_cast<uint8_t>(c)]);
  return wide;
}

void CursesScreen::ShowText(const std::vector<std::string>& windows1252Lines) {
  if (lost_) return;
  werase(stdscr);
  int y = 0, x = 0;
  for (const std::string& line : windows1252Lines) {
    // Long lines go on over as many rows as they need.
    std::wstring rest = ToWide(line);
    do {
      if (y >= LINES) break;
      const size_t width = static_cast<size_t>(std::max(1, COLS));
      const std::wstring part = rest.substr(0, width);
      rest.erase(0, part.size());
      mvwaddnwstr(stdscr, y, 0, part.c_str(), COLS);
      x = std::min(static_cast<int>(part.size()), COLS - 1);
      ++y;
    } while (!rest.empty());
  }
  wmove(stdscr, std::max(0, y - 1), x);
  curs_set(1);
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace pinorama::platform
