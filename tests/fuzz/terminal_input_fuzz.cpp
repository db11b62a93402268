// Feeds arbitrary bytes to the terminal front end as a terminal would send
// them (read through ncurses and decoded as text, then turned into keys and
// window messages; decoded as the kitty keyboard protocol's key events; read
// as answers to its query; decoded as text alone), and shows them as a
// screen.
#include <poll.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_queue_platform.h"
#include "platform/windows1252.h"
#include "platform/cell_grid.h"
#include "platform/terminal/curses_screen.h"
#include "platform/terminal/key_strokes.h"
#include "platform/terminal/kitty_keys.h"
#include "platform/terminal/terminal_text.h"

namespace {

using namespace pinorama::platform;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

struct Terminal {
  Terminal() {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    int fds[2];
    Check(pipe(fds) == 0);
    input = fdopen(fds[0], "r");
    writeFd = fds[1];
    output = std::fopen("/dev/null", "w");
    std::string error;
    screen = CursesScreen::OpenOn("xterm-256color", output, input, error);
    Check(screen != nullptr);
    // Everything is in the pipe before it is read: no need to wait for the
    // rest of a sequence.
    set_escdelay(0);
  }
  FILE* input = nullptr;
  FILE* output = nullptr;
  int writeFd = -1;
  std::unique_ptr<CursesScreen> screen;
};

// The messages of a key are those of a keyboard: a key-down first, a key-up
// last, and a key with no key code of its own only types its character.
void CheckMessages(const KeyStroke& key) {
  const std::vector<KeyMessage> messages = KeyStrokeMessages(key);
  if (key.virtualKey == 0) {
    Check(key.character.has_value());
    // A character that shows: no control, none of the bytes the set
    // leaves undefined.
    const char32_t c = Windows1252ToUnicode(*key.character);
    Check(c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0));
    const size_t expected = key.phase == KeyPhase::Release ? 0 : 1;
    Check(messages.size() == expected);
    if (expected == 1) Check(messages[0].message.message == msg::Char);
    return;
  }
  auto isDown = [](const KeyMessage& m) {
    return m.message.message == msg::KeyDown || m.message.message == msg::SysKeyDown;
  };
  auto isUp = [](const KeyMessage& m) {
    return m.message.message == msg::KeyUp || m.message.message == msg::SysKeyUp;
  };
  switch (key.phase) {
    case KeyPhase::Tap:
      Check(messages.size() >= 2 && messages.size() <= 3);
      Check(isDown(messages.front()) && isUp(messages.back()));
      Check(messages.front().message.message + 1 == messages.back().message.message);
      break;
    case KeyPhase::Press:
    case KeyPhase::Repeat:
      Check(!messages.empty() && messages.size() <= 2 && isDown(messages.front()));
      break;
    case KeyPhase::Release:
      Check(messages.size() == 1 && isUp(messages.front()));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Terminal terminal;
  if (size > 4096) return 0;
  Check(write(terminal.writeFd, data, size) == static_cast<ssize_t>(size));
  // The game reads on when the terminal is still readable, and so does
  // this, until the pipe is empty (or it would fill over many inputs and the
  // write would block).
  const int readFd = fileno(terminal.input);
  for (int reads = 0;; ++reads) {
    for (const KeyStroke& key : terminal.screen->ReadKeys()) {
      Check(key.phase == KeyPhase::Tap);
      CheckMessages(key);
    }
    pollfd pending{readFd, POLLIN, 0};
    if (poll(&pending, 1, 0) <= 0 || (pending.revents & POLLIN) == 0) break;
    if (reads >= 64) {
      // Not taken by ncurses at all: dropped, a read at a time while the
      // pipe has some (a read of an empty pipe would wait).
      char rest[4096];
      if (read(readFd, rest, sizeof rest) <= 0) break;
    }
  }

  // The same bytes from a terminal of the kitty keyboard protocol, cut in
  // two anywhere: whatever came before, a whole key event after it comes
  // through.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  kitty::KeyDecoder decoder;
  for (const std::string_view part : {bytes.substr(0, cut), bytes.substr(cut)}) {
    for (const KeyStroke& key : decoder.Feed(part)) CheckMessages(key);
  }
  const std::vector<KeyStroke> after = decoder.Feed("\x1b[102;1:3u");
  Check(!after.empty() && after.back() == (KeyStroke{'F', 0, {}, KeyPhase::Release}));

  // The same bytes as text, cut in the same place: every byte below 0x80
  // comes out as itself, in order; a broken sequence takes none of them.
  TextDecoder text;
  std::vector<char32_t> decoded = text.Feed(bytes.substr(0, cut));
  for (const std::vector<char32_t>& more : {text.Feed(bytes.substr(cut)), text.Flush()}) {
    decoded.insert(decoded.end(), more.begin(), more.end());
  }
  Check(decoded.size() <= size && !text.Waiting());
  std::u32string asciiOut, asciiIn;
  for (const char32_t c : decoded) {
    if (c < 0x80) asciiOut += c;
  }
  for (const char byte : bytes) {
    if (static_cast<uint8_t>(byte) < 0x80) asciiIn += static_cast<char32_t>(byte);
  }
  Check(asciiOut == asciiIn);

  // The same bytes as answers to the protocol's query: whatever came before,
  // an answer after it is read as one.
  kitty::QueryAnswers answers;
  const size_t typed = answers.Take(bytes).size();
  Check(typed <= size);
  const size_t answered = answers.Answered();
  answers.Take("\x1b[?5u\x1b[?62;22c");
  Check(answers.Answered() > answered);

  // The same bytes as a screen.
  CellGrid grid;
  for (size_t i = 0; i < size; i += CellGrid::kColumns) {
    const int row = static_cast<int>(i / CellGrid::kColumns) % CellGrid::kRows;
    const size_t count = std::min<size_t>(CellGrid::kColumns, size - i);
    grid.DrawText(0, row, data + i, static_cast<int>(count), data[i] & 15, data[i] >> 4);
  }
  terminal.screen->Show(grid, std::make_pair(static_cast<int>(size % 80), 0));
  return 0;
}
