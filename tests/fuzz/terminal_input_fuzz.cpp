// Feeds arbitrary bytes to the terminal front end as a terminal would send
// them (read and decoded by ncurses, then turned into keys and window
// messages), and shows them as a screen.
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
#include <vector>

#include "platform/message_queue_platform.h"
#include "platform/windows1252.h"
#include "platform/terminal/cell_grid.h"
#include "platform/terminal/curses_screen.h"
#include "platform/terminal/key_strokes.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Terminal terminal;
  if (size > 4096) return 0;
  Check(write(terminal.writeFd, data, size) == static_cast<ssize_t>(size));
  for (const KeyStroke& key : terminal.screen->ReadKeys()) {
    const std::vector<KeyMessage> messages = KeyStrokeMessages(key);
    if (key.virtualKey == 0) {
      Check(key.character.has_value() && messages.size() == 1 &&
            messages[0].message.message == msg::Char);
      // A character that shows: no control, none of the bytes the set
      // leaves undefined.
      const char32_t c = Windows1252ToUnicode(*key.character);
      Check(c >= 0x20 && c != 0x7F && (c < 0x80 || c >= 0xA0));
      continue;
    }
    Check(messages.size() >= 2 && messages.size() <= 3);
    const uint32_t down = messages.front().message.message;
    const uint32_t up = messages.back().message.message;
    Check((down == msg::KeyDown && up == msg::KeyUp) ||
          (down == msg::SysKeyDown && up == msg::SysKeyUp));
  }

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
