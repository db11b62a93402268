// The console's 16 colours on a terminal's palette: each is found again by
// its number (console_colours.h) and shown as the terminal's colour of the
// same name.
#pragma once

#include <array>
#include <cstdint>

#include "platform/console_colours.h"

namespace pinorama::platform {

// The terminal's colour number (ANSI order: 0 black, 1 red, 2 green,
// 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8..15 bright) of a console
// colour number.
uint8_t TerminalColourOf(uint8_t consoleColour);

// How a cell in console colours is shown on a terminal with `colours`
// colours: on 16 or more, as they are; on 8, light text as bold and light
// backgrounds as their dark half; on none, reversed when the background is
// the lighter of the two.
struct CellStyle {
  short foreground = 7;  // terminal colour numbers
  short background = 0;
  bool bold = false;
  bool reverse = false;
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};
CellStyle StyleFor(uint8_t consoleForeground, uint8_t consoleBackground, int colours);

}  // namespace pinorama::platform
