// Runs the game's terminal through ncursesw. OpenOn starts ncurses on the given streams, sets raw
// input modes, gathers from terminfo the sequence that gives the terminal back, binds key codes
// and chooses the title sequences; Open then asks for the kitty protocol by writing its query and
// reading past ncurses. ReadKeys takes one of two paths: with key events, raw reads go to the
// kitty decoder; otherwise wgetch bytes go through TextDecoder, late query answers are stripped
// and key codes are mapped through keyCodes_. Show writes the grid as wide cells with colour pairs
// made on first use, or a size message when too small. Once lost_ is set, nothing is written or
// read.
#define NCURSES_WIDECHAR 1
#include "platform/terminal/curses_screen.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <set>
#include <utility>

#include "platform/message_queue_platform.h"
#include "platform/screen_characters.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/windows1252.h"

namespace pinorama::platform {
namespace {

// Long enough for the rest of an escape sequence over ssh, short enough
// that Escape alone answers at once.
constexpr int kEscapeDelayMs = 25;
// The longest wait for each answer of the terminal to the keyboard
// protocol's query: terminals answer at once, even over ssh; one that
// never answers costs this much at the start.
constexpr int kAnswerWaitMs = 400;

// The xterm title stack: the title kept, and given back.
constexpr std::string_view kPushTitle = "\x1b[22;2t";
constexpr std::string_view kPopTitle = "\x1b[23;2t";

// Terminal types whose terminals set their title with OSC 2 although their
// description may not say so.
bool OfXtermsFamily(std::string_view type) {
  // A prefix match, so "xterm-256color" or "kitty-direct" counts as well.
  for (const std::string_view family :
       {"xterm", "kitty", "foot", "alacritty", "wezterm", "ghostty", "contour", "rio"}) {
    if (type.substr(0, family.size()) == family) return true;
  }
  return false;
}

// tigetstr gives (char*)-1 for a name that is no string capability and nullptr for an absent one;
// both, and an empty value, come back as nullptr.
const char* Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1) || *value == '\0') return nullptr;
  return value;
}

// Only these three keys carry a character with their stroke; every other virtual key has none.
std::optional<uint8_t> KeyCharacter(uint8_t virtualKey) {
  switch (virtualKey) {
    case vk::Back: return uint8_t{8};
    case vk::Return: return uint8_t{13};
    case vk::Tab: return uint8_t{9};
    default: return std::nullopt;
  }
}

// wcrtomb fails with -1 when the locale's encoding has no form for c; given to ShownCharacters as
// the test of what the terminal can show.
bool LocaleCanShow(char32_t c) {
  char buffer[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(buffer, static_cast<wchar_t>(c), &state) != static_cast<size_t>(-1);
}

// A Windows-1252 title in the terminal's character set: controls (which
// would end the title early) left out, '?' for what the set lacks.
std::string TitleText(const std::string& windows1252) {
  std::string text;
  for (const char byte : windows1252) {
    const char32_t c = Windows1252ToUnicode(static_cast<uint8_t>(byte));
    // C0 controls, DEL and the C1 range are dropped: a tab in the title is simply left out.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) continue;
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    const size_t length = std::wcrtomb(buffer, static_cast<wchar_t>(c), &state);
    if (length == static_cast<size_t>(-1)) {
      text += '?';
    } else {
      text.append(buffer, length);
    }
  }
  return text;
}

// Takes the answers to the keyboard protocol's query that came too late
// out of ncurses' input: ESC [ ? <digits and ;> c or u.  The device
// attributes are the last answer.
void DropLateAnswers(std::vector<TerminalInput>& input, bool& lateAnswers) {
  // Bounds-checked, so a pattern cut off at the end of the input never matches.
  auto isChar = [&input](size_t at, char32_t c) {
    return at < input.size() && !input[at].isKeyCode && input[at].value == c;
  };
  for (size_t i = 0; lateAnswers && i < input.size(); ++i) {
    if (!(isChar(i, 27) && isChar(i + 1, '[') && isChar(i + 2, '?'))) continue;
    size_t j = i + 3;
    while (j < input.size() && !input[j].isKeyCode &&
           ((input[j].value >= '0' && input[j].value <= '9') || input[j].value == ';')) {
      ++j;
    }
    // ESC [ ? 1 u (a flags answer) is removed and the search goes on; ESC [ ? 6 2 ; c (device
    // attributes) is removed and ends it.
    if (!(isChar(j, 'c') || isChar(j, 'u'))) continue;
    if (isChar(j, 'c')) lateAnswers = false;
    input.erase(input.begin() + static_cast<std::ptrdiff_t>(i),
                input.begin() + static_cast<std::ptrdiff_t>(j + 1));
    // The element now at i must be looked at too; at i == 0 the unsigned wrap is undone by ++i.
    --i;
  }
}

}  // namespace

std::unique_ptr<CursesScreen> CursesScreen::Open(std::string& error) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = "standard input and output are not a terminal";
    return nullptr;
  }
  // The terminal's character set; the rest of the locale stays "C".
  std::setlocale(LC_CTYPE, "");
  std::unique_ptr<CursesScreen> s = OpenOn(nullptr, stdout, stdin, error);
  // Asked only once ncurses is running, since the query's answers are read from the same input.
  if (s) s->AskForKeyReleases(kAnswerWaitMs);
  return s;
}

std::unique_ptr<CursesScreen> CursesScreen::OpenOn(const char* type, FILE* output, FILE* input,
                                                   std::string& error) {
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<CursesScreen> s(new CursesScreen());
  s->inputFd_ = fileno(input);
  s->output_ = output;
  // Taken before newterm changes the modes: these are the shell's modes to give back.
  tcgetattr(s->inputFd_, &s->shellModes_);
  s->text_ = TextDecoder(LocaleTextEncoding());
  if (type == nullptr) type = std::getenv("TERM");
  s->screen_ = newterm(type, output, input);
  if (s->screen_ == nullptr) {
    error = "unknown terminal type \"" + std::string(type != nullptr ? type : "") + "\"";
    return nullptr;
  }
  // Makes this screen current, so the calls below and Capability act on its terminal description.
  set_term(s->screen_);
  if (Capability("cup") == nullptr) {
    error = "the terminal type \"" + std::string(type != nullptr ? type : "") +
            "\" cannot place the cursor";
    return nullptr;
  }
  // raw so ^C arrives as a key, nonl so Return reads as 13, and nodelay so wgetch returns ERR
  // instead of waiting, which ReadInput relies on.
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
    // COLORS stays 0 without colour, and PairFor then hands out no pairs.
    s->colours_ = COLORS;
  }
  curs_set(0);
  // Keypad off, attributes, colours, cursor, then leaving the alternate screen, in this order.
  for (const char* name : {"rmkx", "sgr0", "op", "cnorm", "rmcup"}) {
    if (const char* value = Capability(name)) s->restore_ += value;
  }
  s->shown_ = ShownCharacters(LocaleCanShow);
  s->BindKeys();
  s->ChooseTitleSequences(type);
  if (s->titleStack_) {
    s->Write(kPushTitle);
    // Before rmcup, so the title comes back before the alternate screen is left.
    s->restore_ = std::string(kPopTitle) + s->restore_;
  }
  return s;
}

CursesScreen::~CursesScreen() {
  // screen_ is null only when newterm failed; once it succeeded, even a failed OpenOn ends ncurses
  // here.
  if (screen_ == nullptr) return;
  curs_set(1);
  // Before ncurses leaves the alternate screen: the keyboard mode and the
  // title stack may be the screen's own.
  std::string back;
  if (keyEvents_) back += kitty::kPopFlags;
  if (titleStack_) back += kPopTitle;
  Write(back);
  endwin();
  delscreen(screen_);
}

// The fflush puts ncurses' buffered output ahead of these bytes; a partial write goes on from
// where it stopped, EINTR is retried, and any other failure drops the rest.
void CursesScreen::Write(std::string_view bytes) {
  if (lost_ || output_ == nullptr) return;
  std::fflush(output_);
  const int fd = fileno(output_);
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void CursesScreen::ChooseTitleSequences(const char* type) {
  const std::string_view name = type != nullptr ? type : "";
  if (name.substr(0, 5) == "linux") return;  // the console has no title
  if (const char* toStatusLine = Capability("tsl")) {
    // A tsl that takes a parameter is expanded with 0; one without '%' is used as it is.
    titleStart_ = std::strchr(toStatusLine, '%') != nullptr ? tiparm(toStatusLine, 0) : toStatusLine;
    const char* fromStatusLine = Capability("fsl");
    titleEnd_ = fromStatusLine != nullptr ? fromStatusLine : "";
    // A status line that is the title (tmux, screen) keeps a stack of them.
    titleStack_ = titleStart_.rfind("\x1b]", 0) == 0;
    // An OSC needs an end; BEL stands in when fsl is missing.
    if (titleStack_ && titleEnd_.empty()) titleEnd_ = "\a";
    return;
  }
  if (tigetflag("XT") > 0 || OfXtermsFamily(name)) {
    titleStart_ = "\x1b]2;";
    titleEnd_ = "\a";
    titleStack_ = true;
  }
}

void CursesScreen::SetTitle(const std::string& windows1252) {
  if (titleStart_.empty()) return;
  Write(titleStart_ + TitleText(windows1252) + titleEnd_);
}

bool CursesScreen::AskForKeyReleases(int answerWaitMs) {
  // Asks only once; afterwards, or with the terminal lost, it answers from what is already known.
  if (lost_ || keyEvents_) return ReportsKeyReleases();
  kitty::QueryAnswers answers;
  std::string typedBefore;
  const bool answered = AwaitAnswers(answers, 1, answerWaitMs, typedBefore);
  if (!answers.FlagsOf(0)) {
    // A timeout means answers may still arrive; ReadKeys then strips them with DropLateAnswers.
    lateAnswers_ = !answered;
    GiveBackInput(typedBefore + answers.Rest());
    return false;
  }
  // It speaks the protocol: the flags wanted, then whether they are in force.
  Write(kitty::PushFlags(kitty::kWantedFlags));
  std::string typedAfter;
  const bool answeredAgain = AwaitAnswers(answers, 2, answerWaitMs, typedAfter);
  const std::optional<int> inForce = answers.FlagsOf(1);
  // Every release flag must be in force; a partial set counts as no support.
  if (!inForce || (*inForce & kitty::kReleaseFlags) != kitty::kReleaseFlags) {
    // Undoes the push, so the terminal is left in its former mode.
    Write(kitty::kPopFlags);
    lateAnswers_ = !answeredAgain;
    GiveBackInput(typedBefore + typedAfter + answers.Rest());
    return false;
  }
  keyEvents_.emplace();
  // Bytes typed before the push are in the legacy form; those after it are protocol sequences.
  strokesRead_ = keyEvents_->FeedLegacy(typedBefore);
  for (const KeyStroke& stroke : keyEvents_->Feed(typedAfter + answers.Rest())) {
    strokesRead_.push_back(stroke);
  }
  // Put first so a crash pops the flags before the rest of the restore sequence runs.
  restore_ = std::string(kitty::kPopFlags) + restore_;
  return true;
}

bool CursesScreen::AwaitAnswers(kitty::QueryAnswers& answers, size_t count, int answerWaitMs,
                                std::string& typed) {
  using Clock = std::chrono::steady_clock;
  Write(kitty::kQuery);
  // One deadline for the whole call, however many answers it waits for.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(answerWaitMs);
  while (answers.Answered() < count) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd terminal{inputFd_, POLLIN, 0};
    const int ready = poll(&terminal, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    // A timeout, a poll error or input closed (no POLLIN) ends the wait as unanswered.
    if (ready <= 0 || (terminal.revents & POLLIN) == 0) return false;
    char buffer[256];
    const ssize_t n = read(inputFd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    // Take keeps the answer bytes and returns the rest, which was typed.
    typed += answers.Take(std::string_view(buffer, static_cast<size_t>(n)));
  }
  return true;
}

void CursesScreen::GiveBackInput(const std::string& bytes) {
  // ungetch puts each byte before the others: the last goes first.
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
    // ungetch fails when its buffer is full; the earlier bytes are then not given back.
    if (ungetch(static_cast<unsigned char>(*byte)) == ERR) break;
  }
}

void CursesScreen::BindKeys() {
  // Every (key, modifiers) the description names, so that a made-up sequence never shadows it.
  std::set<std::pair<uint8_t, uint8_t>> named;
  std::vector<std::pair<uint8_t, std::string>> plain;
  for (const NamedKey& key : TerminfoKeyNames()) {
    const char* sequence = Capability(key.name.c_str());
    if (sequence == nullptr) continue;
    named.insert({key.virtualKey, key.modifiers});
    if (key.modifiers == 0) plain.emplace_back(key.virtualKey, sequence);
    // key_defined gives the code bound to the sequence, 0 when none, and a negative value when it
    // clashes with another; try_emplace keeps the first stroke for a code.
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
    // Each nonzero combination up to all three modifiers together.
    for (uint8_t modifiers = 1; modifiers <= (kModShift | kModCtrl | kModAlt); ++modifiers) {
      if (named.contains({virtualKey, modifiers})) continue;
      const std::optional<std::string> modified = ModifiedSequence(sequence, modifiers);
      if (!modified) continue;
      int code = key_defined(modified->c_str());
      if (code == 0) {
        for (;;) {
          // keybound returns an allocated copy of the sequence bound to a code, or nullptr; the
          // loop stops at the first code bound neither in ncurses nor in keyCodes_.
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
    // Fallbacks for codes ncurses knows but the terminfo loop did not map.
    case KEY_BACKSPACE: return KeyStroke{vk::Back, 0, uint8_t{8}};
    case KEY_ENTER: return KeyStroke{vk::Return, 0, uint8_t{13}};
    default: return std::nullopt;
  }
}

std::vector<KeyStroke> CursesScreen::ReadKeys() {
  if (keyEvents_) return ReadKeyEvents();
  std::vector<TerminalInput> input = ReadInput();
  if (lateAnswers_) DropLateAnswers(input, lateAnswers_);
  return DecodeInput(input, [this](int code) { return KeyCodeStroke(code); });
}

std::vector<KeyStroke> CursesScreen::ReadKeyEvents() {
  // The strokes kept while the protocol was being asked for come first.
  std::vector<KeyStroke> strokes = std::exchange(strokesRead_, {});
  if (lost_) return strokes;
  // Read past ncurses, which knows none of the protocol's sequences.
  for (;;) {
    pollfd terminal{inputFd_, POLLIN, 0};
    // A zero timeout: only what has already arrived is read.
    if (poll(&terminal, 1, 0) <= 0 || (terminal.revents & POLLIN) == 0) break;
    char buffer[4096];
    const ssize_t n = read(inputFd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (const KeyStroke& stroke : keyEvents_->Feed(std::string_view(buffer, static_cast<size_t>(n)))) {
      strokes.push_back(stroke);
    }
  }
  return strokes;
}

std::vector<TerminalInput> CursesScreen::ReadInput() {
  std::vector<TerminalInput> input;
  if (lost_) return input;
  auto addText = [&input](const std::vector<char32_t>& text) {
    for (const char32_t c : text) input.push_back(TerminalInput{false, c});
  };
  // Bytes, decoded here rather than by ncurses, which drops the byte after
  // a broken sequence.
  for (;;) {
    const int code = wgetch(stdscr);
    if (code == ERR) {
      // The rest of a character comes with it, or as soon as the rest of
      // an escape sequence would.
      pollfd terminal{inputFd_, POLLIN, 0};
      // In the middle of a character, waits up to the escape delay for the rest before flushing
      // what is pending.
      if (text_.Waiting() && poll(&terminal, 1, get_escdelay()) > 0) continue;
      addText(text_.Flush());
      break;
    }
    // The size itself is taken by Resized, after SIGWINCH.
    if (code == KEY_RESIZE) continue;
    if (code >= KEY_MIN) {
      // Pending text goes first, so key codes and characters keep their order.
      addText(text_.Flush());
      input.push_back(TerminalInput{true, static_cast<uint32_t>(code)});
      continue;
    }
    const char byte = static_cast<char>(code);
    addText(text_.Feed(std::string_view(&byte, 1)));
  }
  return input;
}

void CursesScreen::Resized() {
  if (lost_) return;
  winsize size{};
  // Only a positive size is taken; clearok then makes the next refresh redraw the whole screen.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  clearok(curscr, TRUE);
}

bool CursesScreen::Fits() const { return LINES >= CellGrid::kRows && COLS >= CellGrid::kColumns; }

short CursesScreen::PairFor(short foreground, short background) {
  // Pair 0 is the terminal's default colours.
  if (colours_ == 0) return 0;
  const auto found = pairs_.find({foreground, background});
  if (found != pairs_.end()) return found->second;
  // Pairs are numbered from 1 in order of first use: the first combination gets 1, the next new
  // one 2; with none left, 0.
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
  // After the size message the whole grid is drawn again.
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
        // shown_ gives the character the locale can show for each grid byte.
        const wchar_t text[2] = {static_cast<wchar_t>(shown_[cell.byte]), L'\0'};
        setcchar(&row[static_cast<size_t>(x)], text, attributes,
                 PairFor(style.foreground, style.background), nullptr);
      }
      // Writes one whole row without moving the cursor.
      mvwadd_wchnstr(stdscr, y, 0, row.data(), CellGrid::kColumns);
    }
    grid.MarkShown();
  }
  if (caret) {
    // The caret is (x, y); wmove takes the row first.
    wmove(stdscr, caret->second, caret->first);
    curs_set(1);
  } else {
    curs_set(0);
  }
  // Both are needed: wnoutrefresh only stages the window, and doupdate sends it to the terminal.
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
      // At least 1, so a terminal of no columns cannot make the loop run forever.
      const size_t width = static_cast<size_t>(std::max(1, COLS));
      const std::wstring part = rest.substr(0, width);
      rest.erase(0, part.size());
      mvwaddnwstr(stdscr, y, 0, part.c_str(), COLS);
      // Kept inside the last column.
      x = std::min(static_cast<int>(part.size()), COLS - 1);
      ++y;
    } while (!rest.empty());
  }
  // y has already moved past the last line written, hence y - 1, and never below 0.
  wmove(stdscr, std::max(0, y - 1), x);
  curs_set(1);
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace pinorama::platform
